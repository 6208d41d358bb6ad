#include "pc/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

#include "pc/dos_names.h"
#include "pc/dos_path.h"

namespace pc {
namespace {

constexpr int FreeHandle = -1;
constexpr int DeviceHandle = -2;  // 0 to 4: the standard devices
constexpr Handle FirstFileHandle = 5;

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

// ENOENT for a name whose folder is missing is "path not found", as DOS tells them apart.
std::uint16_t missing_error(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
  struct stat info {};
  if (::stat(parent.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return dos_error::PathNotFound;
  }
  return dos_error::FileNotFound;
}

std::uint16_t failure_of(int error, const std::string& path) {
  return error == ENOENT ? missing_error(path) : error_from_errno(error);
}

bool is_read_only(const struct stat& info) {
  return (info.st_mode & S_IWUSR) == 0;
}

void store_word(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

Dos::Dos(Video& video, Frontend& frontend, std::string current_directory)
    : video_(video), frontend_(frontend), current_directory_(std::move(current_directory)) {
  handles_.fill(FreeHandle);
  for (Handle h = 0; h < FirstFileHandle; ++h) handles_[h] = DeviceHandle;
}

Dos::~Dos() {
  for (int fd : handles_) {
    if (fd >= 0) ::close(fd);
  }
}

void Dos::char_out(std::uint8_t byte) {
  if (byte == 0x07) {
    frontend_.bell(video_);
  } else {
    video_.teletype(byte);
  }
}

void Dos::string_out(std::string_view text) {
  for (char c : text) {
    if (c == '$') break;
    char_out(static_cast<std::uint8_t>(c));
  }
}

std::string Dos::current_directory() const {
  std::string text;
  for (std::size_t i = 1; i < current_directory_.size(); ++i) {
    text += current_directory_[i] == '/' ? '\\' : current_directory_[i];
  }
  return text;
}

std::optional<std::string> Dos::host_path(std::string_view name) const {
  return resolve_dos_path(name, current_directory_);
}

int Dos::host_fd(Handle handle) const {
  if (handle >= handles_.size()) return FreeHandle;
  return handles_[handle];
}

DosResult<Handle> Dos::take_handle(int fd) {
  for (Handle h = FirstFileHandle; h < handles_.size(); ++h) {
    if (handles_[h] == FreeHandle) {
      handles_[h] = fd;
      return {h, 0};
    }
  }
  ::close(fd);
  return DosResult<Handle>::failure(dos_error::TooManyOpenFiles);
}

DosResult<Handle> Dos::open(std::string_view name, std::uint8_t access) {
  if (faults_.next_fails(DosCall::Open)) return DosResult<Handle>::failure(dos_error::AccessDenied);
  const auto path = host_path(name);
  if (!path) return DosResult<Handle>::failure(dos_error::PathNotFound);
  const int mode = (access & 3) == 0 ? O_RDONLY : (access & 3) == 1 ? O_WRONLY : O_RDWR;
  const int fd = ::open(path->c_str(), mode | O_CLOEXEC);
  if (fd < 0) return DosResult<Handle>::failure(failure_of(errno, *path));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return DosResult<Handle>::failure(dos_error::AccessDenied);
  }
  return take_handle(fd);
}

DosResult<Handle> Dos::create(std::string_view name, std::uint8_t attributes) {
  if (faults_.next_fails(DosCall::Create)) {
    return DosResult<Handle>::failure(dos_error::AccessDenied);
  }
  const auto path = host_path(name);
  if (!path) return DosResult<Handle>::failure(dos_error::PathNotFound);
  const mode_t mode = (attributes & attribute::ReadOnly) ? 0444 : 0666;
  const int fd = ::open(path->c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return DosResult<Handle>::failure(failure_of(errno, *path));
  return take_handle(fd);
}

DosResult<std::uint16_t> Dos::read(Handle handle, std::span<std::uint8_t> buffer) {
  const int fd = host_fd(handle);
  if (fd < 0) return DosResult<std::uint16_t>::failure(dos_error::InvalidHandle);
  if (faults_.next_fails(DosCall::Read)) {
    return DosResult<std::uint16_t>::failure(dos_error::ReadFault);
  }
  if (buffer.size() > 0xFFFF) buffer = buffer.first(0xFFFF);
  std::size_t got = 0;
  while (got < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DosResult<std::uint16_t>::failure(dos_error::ReadFault);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return {static_cast<std::uint16_t>(got), 0};
}

DosResult<std::uint16_t> Dos::write(Handle handle, std::span<const std::uint8_t> bytes) {
  const int fd = host_fd(handle);
  if (fd < 0) return DosResult<std::uint16_t>::failure(dos_error::InvalidHandle);
  if (bytes.size() > 0xFFFF) bytes = bytes.first(0xFFFF);
  // An injected fault stands for a full disk: half of the bytes get written.
  if (faults_.next_fails(DosCall::Write)) bytes = bytes.first(bytes.size() / 2);
  if (bytes.empty()) {
    // DOS truncates (or extends) the file at the current position on a write of 0 bytes.
    const off_t here = ::lseek(fd, 0, SEEK_CUR);
    if (here >= 0 && ::ftruncate(fd, here) != 0) {
      return DosResult<std::uint16_t>::failure(dos_error::WriteFault);
    }
    return {0, 0};
  }
  std::size_t put = 0;
  while (put < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) break;
    if (n < 0) {
      if (put > 0) break;
      return DosResult<std::uint16_t>::failure(dos_error::WriteFault);
    }
    put += static_cast<std::size_t>(n);
  }
  return {static_cast<std::uint16_t>(put), 0};
}

DosStatus Dos::close(Handle handle) {
  const int fd = host_fd(handle);
  if (fd < 0) return DosStatus{dos_error::InvalidHandle};
  handles_[handle] = FreeHandle;
  const bool injected = faults_.next_fails(DosCall::Close);
  if (::close(fd) != 0 || injected) return DosStatus{dos_error::AccessDenied};
  return {};
}

DosStatus Dos::commit(Handle handle) {
  const int fd = host_fd(handle);
  if (fd < 0) return DosStatus{dos_error::InvalidHandle};
  if (faults_.next_fails(DosCall::Commit)) return DosStatus{dos_error::WriteFault};
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    return DosStatus{dos_error::WriteFault};
  }
  return {};
}

DosStatus Dos::remove(std::string_view name) {
  if (faults_.next_fails(DosCall::Delete)) return DosStatus{dos_error::AccessDenied};
  const auto path = host_path(name);
  if (!path) return DosStatus{dos_error::PathNotFound};
  struct stat info {};
  if (::lstat(path->c_str(), &info) != 0) return DosStatus{failure_of(errno, *path)};
  if (S_ISDIR(info.st_mode) || is_read_only(info)) return DosStatus{dos_error::AccessDenied};
  if (::unlink(path->c_str()) != 0) return DosStatus{failure_of(errno, *path)};
  return {};
}

DosStatus Dos::rename(std::string_view from, std::string_view to) {
  if (faults_.next_fails(DosCall::Rename)) return DosStatus{dos_error::AccessDenied};
  const auto old_path = host_path(from);
  const auto new_path = host_path(to);
  if (!old_path || !new_path) return DosStatus{dos_error::PathNotFound};
  if (::renameat2(AT_FDCWD, old_path->c_str(), AT_FDCWD, new_path->c_str(), RENAME_NOREPLACE) ==
      0) {
    return {};
  }
  if (errno != EINVAL && errno != ENOSYS) {
    if (errno == EXDEV) return DosStatus{0x11};
    return DosStatus{failure_of(errno, *old_path)};
  }
  // A file system without RENAME_NOREPLACE: a hard link refuses an existing name as well.
  if (::link(old_path->c_str(), new_path->c_str()) != 0) {
    return DosStatus{failure_of(errno, *old_path)};
  }
  ::unlink(old_path->c_str());
  return {};
}

DosResult<std::string> Dos::truename(std::string_view name) const {
  const auto path = host_path(name);
  if (!path) return DosResult<std::string>::failure(dos_error::PathNotFound);
  std::string canonical = *path;
  if (char* real = ::realpath(path->c_str(), nullptr)) {
    canonical = real;
    std::free(real);
  }
  std::string text = "C:";
  for (char c : canonical) text += c == '/' ? '\\' : c;
  return {std::move(text), 0};
}

DosResult<DosStamp> Dos::get_stamp(Handle handle) {
  const int fd = host_fd(handle);
  if (fd < 0) return DosResult<DosStamp>::failure(dos_error::InvalidHandle);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return DosResult<DosStamp>::failure(dos_error::AccessDenied);
  return {stamp_from_time(info.st_mtime), 0};
}

DosStatus Dos::set_stamp(Handle handle, DosStamp stamp) {
  const int fd = host_fd(handle);
  if (fd < 0) return DosStatus{dos_error::InvalidHandle};
  const std::array<timespec, 2> times{timespec{0, UTIME_OMIT}, timespec{time_from_stamp(stamp), 0}};
  if (::futimens(fd, times.data()) != 0) return DosStatus{dos_error::AccessDenied};
  return {};
}

DosStatus Dos::find_first(std::string_view pattern, std::uint8_t attributes) {
  found_.clear();
  found_next_ = 0;
  const auto split = pattern.find_last_of("\\/:");
  const std::string_view folder =
      split == std::string_view::npos ? std::string_view{} : pattern.substr(0, split + 1);
  const std::string_view wanted =
      split == std::string_view::npos ? pattern : pattern.substr(split + 1);
  const auto directory = host_path(folder);
  if (!directory) return DosStatus{dos_error::PathNotFound};
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory->c_str()), ::closedir);
  if (!dir) return DosStatus{dos_error::PathNotFound};
  std::set<std::string> seen;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (!is_valid_83_name(name)) continue;
    std::string dos_name = upper_case(name);
    // Of two host names that differ only in case, DOS can only ever see the first.
    if (!seen.insert(dos_name).second) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir.get()), entry->d_name, &info, 0) != 0) continue;
    std::uint8_t entry_attributes = 0;
    if (S_ISDIR(info.st_mode)) {
      if ((attributes & attribute::Directory) == 0) continue;
      entry_attributes = attribute::Directory;
    } else if (S_ISREG(info.st_mode)) {
      entry_attributes = attribute::Archive;
    } else {
      continue;
    }
    if (is_read_only(info)) entry_attributes |= attribute::ReadOnly;
    if (!matches_pattern(wanted, dos_name)) continue;
    found_.push_back(FoundEntry{std::move(dos_name), entry_attributes,
                                stamp_from_time(info.st_mtime),
                                static_cast<std::uint32_t>(info.st_size)});
  }
  if (found_.empty()) return DosStatus{dos_error::NoMoreFiles};
  return find_next();
}

DosStatus Dos::find_next() {
  if (found_next_ >= found_.size()) return DosStatus{dos_error::NoMoreFiles};
  fill_dta(found_[found_next_++]);
  return {};
}

void Dos::fill_dta(const FoundEntry& entry) {
  auto area = std::span<std::uint8_t>(prefix_).subspan(dta::Start);
  area[dta::Attribute] = entry.attributes;
  store_word(area, dta::Time, entry.stamp.time);
  store_word(area, dta::Date, entry.stamp.date);
  store_word(area, dta::Size, static_cast<std::uint16_t>(entry.size & 0xFFFF));
  store_word(area, dta::Size + 2, static_cast<std::uint16_t>(entry.size >> 16));
  std::fill_n(area.begin() + dta::Name, 13, std::uint8_t{0});
  std::copy(entry.name.begin(), entry.name.end(), area.begin() + dta::Name);
}

void Dos::terminate(int exit_code) {
  throw ProgramExit{exit_code};
}

}  // namespace pc
