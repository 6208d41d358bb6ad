#include "pc/host_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "pc/dos_result.h"
#include "pc/host_path_parts.h"

namespace pc {
namespace {

std::uint16_t error_from_errno(int error) {
  switch (error) {
    case ENOENT:
      return dos_error::FileNotFound;
    case ENOTDIR:
      return dos_error::PathNotFound;
    case EMFILE:
    case ENFILE:
      return dos_error::TooManyOpenFiles;
    case ENOMEM:
      return dos_error::InsufficientMemory;
    default:
      return dos_error::AccessDenied;
  }
}

HostFile refuse(int fd, std::uint16_t error) {
  ::close(fd);
  return {-1, error};
}

// Opened without O_NONBLOCK's effect on later reads and writes.
HostFile blocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return refuse(fd, dos_error::AccessDenied);
  }
  return {fd, 0};
}

// An existing file opened for create: it is emptied only once it is known to be a regular file
// that may be written and none of the files it must not be.
HostFile empty_checked(int fd, std::span<const FileInfo> not_one_of) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || is_read_only(info)) {
    return refuse(fd, dos_error::AccessDenied);
  }
  const FileInfo opened = info_of(info);
  for (const FileInfo& other : not_one_of) {
    if (opened.same_file(other)) return refuse(fd, dos_error::AccessDenied);
  }
  if (::ftruncate(fd, 0) != 0) return refuse(fd, dos_error::AccessDenied);
  return blocking(fd);
}

}  // namespace

FileInfo info_of(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::uint64_t>(info.st_size)};
}

bool is_read_only(const struct stat& info) {
  return (info.st_mode & S_IWUSR) == 0;
}

std::uint16_t failure_of(int error, const std::string& path) {
  if (error != ENOENT) return error_from_errno(error);
  struct stat info {};
  const std::string folder = folder_of(path);
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return dos_error::PathNotFound;
  }
  return dos_error::FileNotFound;
}

HostFile open_regular(const std::string& path, int access) {
  // Looked at before it is opened, so that no device is ever opened; the check on what was
  // opened catches a name replaced in between.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {-1, failure_of(errno, path)};
  if (!S_ISREG(info.st_mode)) return {-1, dos_error::FileNotFound};
  const bool writing = access != O_RDONLY;
  if (writing && is_read_only(info)) return {-1, dos_error::AccessDenied};
  const int fd = ::open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC | (writing ? O_NOFOLLOW : 0));
  if (fd < 0) return {-1, failure_of(errno, path)};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    return refuse(fd, dos_error::FileNotFound);
  }
  if (writing && is_read_only(info)) return refuse(fd, dos_error::AccessDenied);
  return blocking(fd);
}

HostFile create_regular(const std::string& path, mode_t mode,
                        std::span<const FileInfo> not_one_of) {
  // A name that appears or goes between the looks is looked at again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
      if (!S_ISREG(info.st_mode)) return {-1, dos_error::AccessDenied};
      const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) return empty_checked(fd, not_one_of);
      if (errno != ENOENT) return {-1, failure_of(errno, path)};
      continue;
    }
    if (errno != ENOENT) return {-1, failure_of(errno, path)};
    // O_EXCL never follows a link, not even one that points nowhere.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return {fd, 0};
    if (errno != EEXIST) return {-1, failure_of(errno, path)};
  }
  return {-1, dos_error::AccessDenied};
}

bool flush_directory_of(const std::string& path) {
  const std::string folder = folder_of(path);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool flushed = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  ::close(fd);
  return flushed;
}

}  // namespace pc
