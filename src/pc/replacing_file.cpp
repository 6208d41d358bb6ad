#include "pc/replacing_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <memory>
#include <utility>

#include "pc/dos_result.h"
#include "pc/host_path_parts.h"

namespace pc {
namespace {

constexpr std::string_view TemporaryEnd = ".tmp";
constexpr std::size_t RandomLetters = 6;
// "." NAME "." XXXXXX ".tmp": all but NAME.
constexpr std::size_t TemporaryExtra = 1 + 1 + RandomLetters + TemporaryEnd.size();
constexpr std::string_view Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool is_letter_or_digit(char c) {
  return Alphabet.find(c) != std::string_view::npos;
}

std::string random_letters() {
  std::array<unsigned char, RandomLetters> bytes{};
  if (::getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) !=
      static_cast<ssize_t>(bytes.size())) {
    // Without the random source, the time and the process still make names that differ; a
    // name taken already is only tried again.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t mix = static_cast<std::uint64_t>(now.tv_nsec) ^
                        (static_cast<std::uint64_t>(::getpid()) << 32) ^
                        static_cast<std::uint64_t>(now.tv_sec);
    for (unsigned char& byte : bytes) {
      byte = static_cast<unsigned char>(mix);
      mix = (mix >> 8) | (mix << 56);
    }
  }
  std::string letters;
  for (const unsigned char byte : bytes) letters += Alphabet[byte % Alphabet.size()];
  return letters;
}

// Whether the entry `name` of `dir` is still the file open as `fd`.
bool still_named(int dir, const char* name, int fd) {
  struct stat named {};
  struct stat open {};
  return ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool flushed(int fd) {
  return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

// What stands under the final name now, checked as create checks a file it would empty.
std::pair<std::uint16_t, int> check_final_name(const std::string& path, Replacing replacing,
                                               std::span<const FileInfo> not_one_of) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return {0, 0};
    const int error = errno;
    return {failure_of(error, path), error};
  }
  if (replacing == Replacing::Refused) return {dos_error::FileExists, EEXIST};
  if (!S_ISREG(info.st_mode) || is_read_only(info)) return {dos_error::AccessDenied, 0};
  for (const FileInfo& other : not_one_of) {
    if (info_of(info).same_file(other)) return {dos_error::AccessDenied, 0};
  }
  return {0, 0};
}

}  // namespace

bool is_temporary_name(std::string_view name) {
  if (name.size() <= TemporaryExtra || name.front() != '.' || !name.ends_with(TemporaryEnd)) {
    return false;
  }
  const std::size_t letters = name.size() - TemporaryEnd.size() - RandomLetters;
  if (name[letters - 1] != '.') return false;
  for (std::size_t i = letters; i < letters + RandomLetters; ++i) {
    if (!is_letter_or_digit(name[i])) return false;
  }
  return true;
}

std::string_view final_name_of(std::string_view temporary) {
  if (!is_temporary_name(temporary)) return {};
  return temporary.substr(1, temporary.size() - TemporaryExtra);
}

void remove_stale_temporaries(const std::string& directory,
                              const std::function<bool(std::string_view final_name)>& of) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
  if (!dir) return;
  const int dir_fd = ::dirfd(dir.get());
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (!is_temporary_name(name) || !of(final_name_of(name))) continue;
    const int fd = ::openat(dir_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    // A writer holds its temporary locked from its creation to its rename: one that can be
    // locked now was left by a writer that ended without finishing.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        still_named(dir_fd, entry->d_name, fd)) {
      ::unlinkat(dir_fd, entry->d_name, 0);
    }
    ::close(fd);
  }
}

int create_temporary(const std::string& path, mode_t mode, std::string& temporary) {
  const std::string folder = folder_of(path);
  const std::string base = base_of(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = "." + base + "." + random_letters() + std::string(TemporaryEnd);
    const std::string candidate = (folder == "/" ? "" : folder) + "/" + name;
    // O_EXCL never follows a link and never opens what another made.
    const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // Locked, and still under its name: a clean-up that found it unlocked in the moment
    // between the open and the lock may have removed it, and then it is made again.
    if (::flock(fd, LOCK_EX) != 0 || !still_named(AT_FDCWD, candidate.c_str(), fd)) {
      ::close(fd);
      continue;
    }
    temporary = candidate;
    return fd;
  }
  errno = EEXIST;
  return -1;
}

ReplacingFile ReplacingFile::create(const std::string& path, Replacing replacing,
                                    std::span<const FileInfo> not_one_of, mode_t mode) {
  ReplacingFile file;
  file.path_ = path;
  file.replacing_ = replacing;
  const auto [error, host_error] = check_final_name(path, replacing, not_one_of);
  if (error != 0) {
    file.error_ = error;
    file.host_error_ = host_error;
    return file;
  }
  std::string temporary;
  const int fd = create_temporary(path, mode, temporary);
  if (fd < 0) {
    const int failure = errno;
    file.error_ = failure == EEXIST ? dos_error::AccessDenied : failure_of(failure, path);
    file.host_error_ = failure;
    return file;
  }
  file.fd_ = fd;
  file.temporary_ = std::move(temporary);
  return file;
}

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)),
      replacing_(other.replacing_),
      placed_(other.placed_),
      error_(other.error_),
      host_error_(other.host_error_) {}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept {
  if (this != &other) {
    discard();
    path_ = std::move(other.path_);
    temporary_ = std::move(other.temporary_);
    fd_ = std::exchange(other.fd_, -1);
    replacing_ = other.replacing_;
    placed_ = other.placed_;
    error_ = other.error_;
    host_error_ = other.host_error_;
  }
  return *this;
}

ReplacingFile::~ReplacingFile() {
  discard();
}

ReplacingFile::Placed ReplacingFile::put_in_place() {
  if (fd_ < 0 || placed_) return {Step::Rename, EBADF};
  const auto failed = [](Step step, int error) { return Placed{step, error}; };
  if (!flushed(fd_)) return failed(Step::Flush, errno);
  if (replacing_ == Replacing::Allowed) {
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) return failed(Step::Rename, errno);
  } else if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) !=
             0) {
    if (errno != EINVAL && errno != ENOSYS) return failed(Step::Rename, errno);
    // A file system without RENAME_NOREPLACE: a hard link refuses an existing name as well.
    if (::link(temporary_.c_str(), path_.c_str()) != 0) return failed(Step::Rename, errno);
    ::unlink(temporary_.c_str());
  }
  placed_ = true;
  const int dir = ::open(folder_of(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool dir_flushed = dir >= 0 && flushed(dir);
  const int error = errno;
  if (dir >= 0) ::close(dir);
  // In place: a directory that cannot be flushed does not undo that, but the caller hears it.
  if (!dir_flushed) return {Step::FlushDirectory, error};
  return {};
}

void ReplacingFile::discard() {
  if (fd_ < 0) return;
  if (!placed_ && still_named(AT_FDCWD, temporary_.c_str(), fd_)) ::unlink(temporary_.c_str());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace pc
