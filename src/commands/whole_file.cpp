#include "commands/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "pc/replacing_file.h"

namespace commands {
namespace {

std::string name_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// DD*.REF or DIR_FILS.LST, in any case.
bool snapshot_name(const std::string& name) {
  const std::string n = upper(name);
  return n == "DIR_FILS.LST" || (n.size() >= 6 && n.starts_with("DD") && n.ends_with(".REF"));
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
                             std::span<const pc::FileInfo> not_one_of) {
  const std::string name = name_of(path);
  if (name.empty()) return error_text(EISDIR);
  if (snapshot_name(name)) return "the name of a snapshot file, which a report never replaces";
  struct stat standing {};
  if (::lstat(path.c_str(), &standing) == 0) {
    if (S_ISLNK(standing.st_mode)) return "a symbolic link, which is never written through";
    if (S_ISDIR(standing.st_mode)) return error_text(EISDIR);
    if (!S_ISREG(standing.st_mode)) return "not a regular file";
    if (pc::is_read_only(standing)) return "read-only";
    for (const pc::FileInfo& input : not_one_of) {
      if (pc::info_of(standing).same_file(input)) return "one of the files it reads";
    }
  } else if (errno != ENOENT) {
    return error_text(errno);
  }
  pc::ReplacingFile file = pc::ReplacingFile::create(path, pc::Replacing::Allowed, not_one_of);
  if (file.fd() < 0) return error_text(file.host_error() != 0 ? file.host_error() : EACCES);
  if (!write_all(file.fd(), bytes)) return error_text(errno);
  const pc::ReplacingFile::Placed placed = file.put_in_place();
  if (!placed) return error_text(placed.error);
  return {};
}

}  // namespace commands
