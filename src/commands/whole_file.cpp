#include "commands/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <vector>

#include "listing/snapshot_name.h"
#include "pc/replacing_file.h"

namespace commands {
namespace {

std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string error_text(int error) {
  return std::strerror(error);
}

}  // namespace

std::string write_whole_file(const std::string& path, std::string_view bytes,
                             std::span<const InputFile> inputs) {
  const std::string name = name_of(path);
  if (name.empty()) return error_text(EISDIR);
  // An output under a snapshot's name would be offered as a snapshot, or replace one.
  if (listing::is_snapshot_name(name)) {
    return "a report never takes the name of a snapshot file (DD*.REF, DIR_FILS.LST)";
  }
  struct stat standing {};
  if (::lstat(path.c_str(), &standing) == 0) {
    if (S_ISLNK(standing.st_mode)) return "a symbolic link, which is never written through";
    if (S_ISDIR(standing.st_mode)) return error_text(EISDIR);
    if (!S_ISREG(standing.st_mode)) return "not a regular file";
    if (pc::is_read_only(standing)) return "read-only";
    for (const InputFile& input : inputs) {
      if (pc::info_of(standing).same_file(input.info)) return "the same file as " + input.shown;
    }
  } else if (errno != ENOENT) {
    return error_text(errno);
  }
  pc::remove_stale_temporaries(folder_of(path),
                               [&name](std::string_view final_name) { return final_name == name; });
  std::vector<pc::FileInfo> not_one_of;
  for (const InputFile& input : inputs) not_one_of.push_back(input.info);
  pc::ReplacingFile file = pc::ReplacingFile::create(path, pc::Replacing::Allowed, not_one_of);
  if (file.fd() < 0) return error_text(file.host_error() != 0 ? file.host_error() : EACCES);
  if (!write_all(file.fd(), bytes)) return error_text(errno);
  const pc::ReplacingFile::Placed placed = file.put_in_place();
  if (!placed) return error_text(placed.error);
  return {};
}

}  // namespace commands
