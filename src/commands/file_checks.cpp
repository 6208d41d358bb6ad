/*
 * Finds why a host file cannot be read or written, as errno text or a short phrase; empty means no
 * obstacle was found. An existing file has its kind checked first, then is really opened and
 * closed at once. Nothing is created or emptied.
 */
#include "commands/file_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/host_path_parts.h"

namespace commands {
namespace {

// Why opening it this way fails, or nothing.
std::string open_failure(const std::string& path, int flags) {
  // O_NONBLOCK keeps the open from hanging if a FIFO has taken the path since the stat.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  return {};
}

}  // namespace

std::string why_not_readable(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::strerror(errno);
  if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  return open_failure(path, O_RDONLY);
}

std::string why_not_writable(const std::string& path, std::span<const ReadFile> reading) {
  struct stat info {};
  // lstat sees a link itself, even a dangling one, so it is refused below.
  if (::lstat(path.c_str(), &info) != 0) {
    // A missing file is fine if its folder exists and can be written to.
    if (errno != ENOENT) return std::strerror(errno);
    struct stat folder {};
    const std::string where = pc::folder_of(path);
    if (::stat(where.c_str(), &folder) != 0) return std::strerror(errno);
    if (!S_ISDIR(folder.st_mode)) return std::strerror(ENOTDIR);
    return ::access(where.c_str(), W_OK) != 0 ? std::strerror(errno) : "";
  }
  if (S_ISLNK(info.st_mode)) return "a symbolic link, which is never written through";
  if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  if (pc::is_read_only(info)) return "read-only";
  for (const ReadFile& file : reading) {
    if (pc::info_of(info).same_file(file.info)) return "the same file as " + file.shown;
  }
  return open_failure(path, O_WRONLY);
}

}  // namespace commands
