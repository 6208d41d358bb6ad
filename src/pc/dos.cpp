#include "pc/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <set>

#include "pc/dos_names.h"
#include "pc/dos_path.h"
#include "pc/host_path_parts.h"
#include "pc/write_all.h"

namespace pc {
namespace {

constexpr int FreeHandle = -1;
constexpr int DeviceHandle = -2;  // 0 to 4: the standard devices
constexpr Handle FirstFileHandle = 5;

// The host failures that injected faults stand for.
constexpr int InjectedReadError = EIO;
// A file truncated while it was read fails as a read would: what was read is not the file.
constexpr int TruncatedWhileRead = EIO;

std::optional<std::uint64_t> size_of(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}
constexpr int InjectedFullDisk = ENOSPC;
constexpr int InjectedFlushError = EIO;

// Every this many bytes written to a file, a flush of them begins in the background.
constexpr std::size_t WritebackBytes = 4 << 20;

void store_word(std::span<std::uint8_t> bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

Dos::Dos(Video& video, Frontend& frontend, std::string current_directory)
    : video_(video), frontend_(frontend), current_directory_(std::move(current_directory)) {
  for (Handle h = 0; h < FirstFileHandle; ++h) handles_[h].fd = DeviceHandle;
}

Dos::~Dos() {
  // The writes behind and the reads ahead end first: they use the descriptors (and the
  // writes start flushes).
  for (OpenFile& file : handles_) {
    file.behind.reset();
    file.ahead.reset();
  }
  for (const OpenFile& file : handles_) {
    // A whole file's own end closes it, and leaves what its name stood for as it was.
    if (file.fd >= 0 && !file.whole) ::close(file.fd);
  }
  for (const Attached& file : attached_) ::close(file.fd);
}

void Dos::attach(std::string name, int fd, std::string directory_of, Seen seen, Reading reading) {
  attached_.push_back(Attached{std::move(name), fd, std::move(directory_of), seen, reading});
}

const Dos::Attached* Dos::attached(std::string_view name) const {
  for (const Attached& file : attached_) {
    if (upper_case(file.name) == upper_case(name)) return &file;
  }
  return nullptr;
}

DosResult<Handle> Dos::open_attached(const Attached& file, DosCall call,
                                     std::span<const FileInfo> not_one_of) {
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) {
    return DosResult<Handle>::failure(failed(call, file.name, dos_error::AccessDenied, errno));
  }
  for (const FileInfo& other : not_one_of) {
    if (info_of(info).same_file(other)) {
      return DosResult<Handle>::failure(failed(call, file.name, dos_error::AccessDenied));
    }
  }
  const int fd = ::fcntl(file.fd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    return DosResult<Handle>::failure(failed(call, file.name, dos_error::TooManyOpenFiles, errno));
  }
  const auto taken = take_handle(fd, file.directory_of, file.name);
  if (taken && call == DosCall::Open) {
    handles_[taken.value].size_opened = static_cast<std::uint64_t>(info.st_size);
    handles_[taken.value].ahead_wanted = file.reading == Reading::Ahead;
  }
  if (taken && call == DosCall::Create) {
    handles_[taken.value].behind_allowed = file.seen == Seen::WhenCommitted;
  }
  return taken;
}

std::uint16_t Dos::failed(DosCall call, std::string_view name, std::uint16_t error,
                          int host_error) {
  last_failure_ = DosFailure{call, std::string(name), error, host_error};
  return error;
}

std::uint16_t Dos::failed(DosCall call, Handle handle, std::uint16_t error, int host_error) {
  if (handle >= handles_.size()) return failed(call, std::string_view{}, error, host_error);
  return failed(call, handles_[handle].name, error, host_error);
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
  return handles_[handle].fd;
}

std::optional<Handle> Dos::free_handle() const {
  for (Handle h = FirstFileHandle; h < handles_.size(); ++h) {
    if (handles_[h].fd == FreeHandle) return h;
  }
  return std::nullopt;
}

DosResult<Handle> Dos::take_handle(int fd, std::string path, std::string_view name) {
  const auto h = free_handle();
  if (!h) {
    ::close(fd);
    return DosResult<Handle>::failure(dos_error::TooManyOpenFiles);
  }
  handles_[*h] = OpenFile{fd, std::move(path), std::string(name), ++opened_};
  return {*h, 0};
}

DosResult<Handle> Dos::open(std::string_view name, std::uint8_t access) {
  using Result = DosResult<Handle>;
  if (faults_.next_fails(DosCall::Open)) {
    return Result::failure(failed(DosCall::Open, name, dos_error::AccessDenied));
  }
  if (const Attached* file = attached(name)) return open_attached(*file, DosCall::Open, {});
  auto path = host_path(name);
  if (!path) return Result::failure(failed(DosCall::Open, name, dos_error::PathNotFound));
  const int mode = (access & 3) == 0 ? O_RDONLY : (access & 3) == 1 ? O_WRONLY : O_RDWR;
  const HostFile opened = open_regular(*path, mode);
  if (opened.fd < 0) return Result::failure(failed(DosCall::Open, name, opened.error));
  const auto taken = take_handle(opened.fd, std::move(*path), name);
  if (!taken) failed(DosCall::Open, name, taken.error);
  if (taken && mode == O_RDONLY) handles_[taken.value].size_opened = size_of(opened.fd);
  return taken;
}

DosResult<Handle> Dos::create(std::string_view name, std::uint8_t attributes,
                              std::span<const FileInfo> not_one_of) {
  using Result = DosResult<Handle>;
  if (faults_.next_fails(DosCall::Create)) {
    return Result::failure(failed(DosCall::Create, name, dos_error::AccessDenied));
  }
  if (const Attached* file = attached(name)) {
    return open_attached(*file, DosCall::Create, not_one_of);
  }
  auto path = host_path(name);
  if (!path) return Result::failure(failed(DosCall::Create, name, dos_error::PathNotFound));
  const mode_t mode = (attributes & attribute::ReadOnly) ? 0444 : 0666;
  const HostFile created = create_regular(*path, mode, not_one_of);
  if (created.fd < 0) return Result::failure(failed(DosCall::Create, name, created.error));
  const auto taken = take_handle(created.fd, std::move(*path), name);
  if (!taken) failed(DosCall::Create, name, taken.error);
  return taken;
}

DosResult<Handle> Dos::create_whole(std::string_view name, Replacing replacing,
                                    std::span<const FileInfo> not_one_of,
                                    std::string_view leftovers, NextName next_name) {
  using Result = DosResult<Handle>;
  if (faults_.next_fails(DosCall::Create)) {
    return Result::failure(failed(DosCall::Create, name, dos_error::AccessDenied));
  }
  // An attached file is handed over open: it has no folder to be put in place in.
  if (attached(name) != nullptr) {
    return Result::failure(failed(DosCall::Create, name, dos_error::AccessDenied));
  }
  auto path = host_path(name);
  if (!path) return Result::failure(failed(DosCall::Create, name, dos_error::PathNotFound));
  const auto h = free_handle();
  if (!h) return Result::failure(failed(DosCall::Create, name, dos_error::TooManyOpenFiles));
  if (!leftovers.empty()) {
    remove_stale_temporaries(folder_of(*path), [&](std::string_view final_name) {
      return is_valid_83_name(final_name) && matches_pattern(leftovers, upper_case(final_name));
    });
  }
  ReplacingFile file = ReplacingFile::create(*path, replacing, not_one_of);
  if (file.fd() < 0) {
    return Result::failure(failed(DosCall::Create, name, file.error(), file.host_error()));
  }
  const int fd = file.fd();
  handles_[*h] = OpenFile{fd, std::move(*path), std::string(name), ++opened_};
  handles_[*h].whole = std::move(file);
  handles_[*h].next_name = std::move(next_name);
  return {*h, 0};
}

DosResult<std::uint16_t> Dos::read(Handle handle, std::span<std::uint8_t> buffer) {
  using Result = DosResult<std::uint16_t>;
  const int fd = host_fd(handle);
  if (fd < 0) return Result::failure(failed(DosCall::Read, handle, dos_error::InvalidHandle));
  if (faults_.next_fails(DosCall::Read)) {
    return Result::failure(failed(DosCall::Read, handle, dos_error::ReadFault, InjectedReadError));
  }
  OpenFile& file = handles_[handle];
  (void)settled(file);
  if (buffer.size() > 0xFFFF) buffer = buffer.first(0xFFFF);
  if (file.ahead_wanted && file.size_opened) {
    file.ahead_wanted = false;
    struct stat info {};
    if (*file.size_opened > ReadAhead::WorthBytes && ::fstat(fd, &info) == 0 &&
        S_ISREG(info.st_mode)) {
      file.ahead = std::make_unique<ReadAhead::Reader>(read_ahead_, fd);
    }
  }
  std::size_t got = 0;
  if (file.ahead) {
    // The position stays the descriptor's, which every handle of the file shares and which
    // tells others how far the reading is.
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0) return Result::failure(failed(DosCall::Read, handle, dos_error::ReadFault, errno));
    const ReadAhead::Got read = file.ahead->read(static_cast<std::uint64_t>(at), buffer);
    if (read.error != 0) {
      return Result::failure(failed(DosCall::Read, handle, dos_error::ReadFault, read.error));
    }
    if (read.count > 0 && ::lseek(fd, at + static_cast<off_t>(read.count), SEEK_SET) < 0) {
      return Result::failure(failed(DosCall::Read, handle, dos_error::ReadFault, errno));
    }
    if (read.count == buffer.size()) return {static_cast<std::uint16_t>(read.count), 0};
    // At the end as it was read: read(2) reads on (a file that grew) or finds the end again,
    // and whether the file lost bytes.
    got = read.count;
  }
  while (got < buffer.size()) {
    const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Result::failure(failed(DosCall::Read, handle, dos_error::ReadFault, errno));
    if (n == 0) {
      // The end: a file shorter now than when it was opened lost bytes that were not read.
      const std::optional<std::uint64_t>& then = file.size_opened;
      const std::optional<std::uint64_t> now = size_of(fd);
      if (then && (!now || *now < *then)) {
        return Result::failure(
            failed(DosCall::Read, handle, dos_error::ReadFault, TruncatedWhileRead));
      }
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  return {static_cast<std::uint16_t>(got), 0};
}

DosResult<std::uint16_t> Dos::write(Handle handle, std::span<const std::uint8_t> bytes) {
  using Result = DosResult<std::uint16_t>;
  const int fd = host_fd(handle);
  if (fd < 0) return Result::failure(failed(DosCall::Write, handle, dos_error::InvalidHandle));
  if (bytes.size() > 0xFFFF) bytes = bytes.first(0xFFFF);
  OpenFile& file = handles_[handle];
  // An injected fault stands for a full disk: half of the bytes get written.
  const std::size_t asked = bytes.size();
  int short_because = 0;
  if (faults_.next_fails(DosCall::Write)) {
    bytes = bytes.first(bytes.size() / 2);
    short_because = InjectedFullDisk;
  } else if ((file.whole || file.behind_allowed) && asked > 0 &&
             (!file.behind || file.behind->failure() == 0)) {
    // Nothing reads a whole file before it is put in place, and its commit or close tells
    // whether every byte was written: the bytes may go on the disk behind the program.
    write_behind(file, bytes);
    return {static_cast<std::uint16_t>(asked), 0};
  }
  // A write behind that failed is this write's failure: no byte of it is written.
  Written written{0, settled(file)};
  if (written.error == 0 && asked == 0) {
    // DOS truncates (or extends) the file at the current position on a write of 0 bytes.
    const off_t here = ::lseek(fd, 0, SEEK_CUR);
    if (here >= 0 && ::ftruncate(fd, here) != 0) {
      return Result::failure(failed(DosCall::Write, handle, dos_error::WriteFault, errno));
    }
    return {0, 0};
  }
  if (written.error == 0) written = write_all(fd, bytes.data(), bytes.size());
  const std::size_t put = written.count;
  if (!written) {
    // A full disk, or trouble after some bytes, is a short count; other trouble a failure.
    const bool full = written.error == ENOSPC || written.error == EDQUOT || written.error == EFBIG;
    if (!full && put == 0) {
      return Result::failure(failed(DosCall::Write, handle, dos_error::WriteFault, written.error));
    }
    short_because = written.error;
  }
  file.committed = false;
  file.unsent += put;
  if (file.unsent >= WritebackBytes) {
    writeback_.start(file.serial, fd);
    file.unsent = 0;
  }
  // A short count is no DOS error, but the program will report it as one.
  if (put < asked) failed(DosCall::Write, handle, dos_error::WriteFault, short_because);
  return {static_cast<std::uint16_t>(put), 0};
}

int Dos::settled(const OpenFile& file) {
  return file.behind ? file.behind->settle() : 0;
}

void Dos::write_behind(OpenFile& file, std::span<const std::uint8_t> bytes) {
  if (!file.behind) {
    // The flushes in the background begin as the bytes reach the file.
    file.behind =
        std::make_unique<WriteBehind>(file.fd, [this, serial = file.serial, fd = file.fd,
                                                unsent = std::size_t{0}](std::size_t put) mutable {
          unsent += put;
          if (unsent < WritebackBytes) return;
          writeback_.start(serial, fd);
          unsent = 0;
        });
  }
  file.behind->put(bytes);
  file.committed = false;
}

DosStatus Dos::close(Handle handle) {
  const int fd = host_fd(handle);
  if (fd < 0) return DosStatus{failed(DosCall::Close, handle, dos_error::InvalidHandle)};
  if (handles_[handle].whole) {
    OpenFile file = std::move(handles_[handle]);
    handles_[handle] = OpenFile{};
    return close_whole(std::move(file));
  }
  const std::string name = std::move(handles_[handle].name);
  // Bytes still written behind reach the file before its descriptor closes; a failure among
  // them fails the close as the write it was.
  const int behind_error = settled(handles_[handle]);
  handles_[handle].behind.reset();
  // A background flush that failed since the last commit: the data may not be on the disk.
  const int flush_error = writeback_.finish(handles_[handle].serial);
  handles_[handle] = OpenFile{};
  const bool injected = faults_.next_fails(DosCall::Close);
  if (::close(fd) != 0) {
    return DosStatus{failed(DosCall::Close, name, dos_error::AccessDenied, errno)};
  }
  if (behind_error != 0) {
    return DosStatus{failed(DosCall::Write, name, dos_error::WriteFault, behind_error)};
  }
  if (flush_error != 0) {
    return DosStatus{failed(DosCall::Close, name, dos_error::AccessDenied, flush_error)};
  }
  if (injected) {
    return DosStatus{failed(DosCall::Close, name, dos_error::AccessDenied, InjectedFlushError)};
  }
  return {};
}

DosStatus Dos::close_whole(OpenFile file) {
  // A file committed had every write behind settled then; any other is discarded.
  file.behind.reset();
  ReplacingFile& whole = *file.whole;
  // A failure anywhere before the rename discards the new file: what stood under the name
  // stays.
  const auto given_up = [&](DosCall call, std::uint16_t error, int host_error) {
    whole.discard();
    return DosStatus{failed(call, file.name, error, host_error)};
  };
  if (const int error = writeback_.finish(file.serial); error != 0) {
    return given_up(DosCall::Close, dos_error::AccessDenied, error);
  }
  // Given up unfinished: nothing to put in place, and nothing failed.
  if (!file.committed) {
    whole.discard();
    return {};
  }
  if (faults_.next_fails(DosCall::Close)) {
    return given_up(DosCall::Close, dos_error::AccessDenied, InjectedFlushError);
  }
  if (faults_.next_fails(DosCall::Rename)) {
    return given_up(DosCall::Rename, dos_error::AccessDenied, 0);
  }
  ReplacingFile::Placed placed = whole.put_in_place();
  // Taken meanwhile: the next name the program gives, in the same folder.
  while (placed.step == ReplacingFile::Step::Rename && placed.error == EEXIST && file.next_name) {
    const std::optional<std::string> next = file.next_name();
    const auto path = next ? host_path(*next) : std::nullopt;
    if (!path) break;
    file.name = *next;
    whole.retarget(*path);
    placed = whole.put_in_place();
  }
  switch (placed.step) {
    case ReplacingFile::Step::Done:
      break;
    case ReplacingFile::Step::Flush:
      return given_up(DosCall::Commit, dos_error::WriteFault, placed.error);
    case ReplacingFile::Step::Rename:
      return given_up(
          DosCall::Rename,
          placed.error == EEXIST ? dos_error::FileExists : failure_of(placed.error, whole.path()),
          placed.error);
    case ReplacingFile::Step::FlushDirectory:
      // In place and whole; only its name may not last a crash.
      whole.discard();
      return DosStatus{failed(DosCall::Commit, file.name, dos_error::WriteFault, placed.error)};
  }
  // Flushed and in place: nothing the close of the descriptor could say changes that.
  whole.discard();
  return {};
}

DosResult<std::uint32_t> Dos::seek(Handle handle, std::int64_t offset, std::uint8_t origin) {
  using Result = DosResult<std::uint32_t>;
  const int fd = host_fd(handle);
  if (fd < 0) return Result::failure(dos_error::InvalidHandle);
  (void)settled(handles_[handle]);
  const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  const off_t at = ::lseek(fd, static_cast<off_t>(offset), whence);
  if (at < 0) return Result::failure(dos_error::AccessDenied);
  return {static_cast<std::uint32_t>(at), 0};
}

DosStatus Dos::commit(Handle handle) {
  const int fd = host_fd(handle);
  if (fd < 0) return DosStatus{failed(DosCall::Commit, handle, dos_error::InvalidHandle)};
  if (faults_.next_fails(DosCall::Commit)) {
    return DosStatus{failed(DosCall::Commit, handle, dos_error::WriteFault, InjectedFlushError)};
  }
  if (const int error = settled(handles_[handle]); error != 0) {
    return DosStatus{failed(DosCall::Write, handle, dos_error::WriteFault, error)};
  }
  if (const int error = writeback_.finish(handles_[handle].serial); error != 0) {
    return DosStatus{failed(DosCall::Commit, handle, dos_error::WriteFault, error)};
  }
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    return DosStatus{failed(DosCall::Commit, handle, dos_error::WriteFault, errno)};
  }
  // A new file's name lasts only once its directory is on the disk as well; a pipe or a
  // terminal has none.
  const std::string& path = handles_[handle].path;
  if (!path.empty() && !flush_directory_of(path)) {
    return DosStatus{failed(DosCall::Commit, handle, dos_error::WriteFault, errno)};
  }
  handles_[handle].committed = true;
  return {};
}

DosStatus Dos::remove(std::string_view name) {
  const auto refused = [&](std::uint16_t error, int host_error = 0) {
    return DosStatus{failed(DosCall::Delete, name, error, host_error)};
  };
  // The host's reason, taken before anything else can change errno.
  const auto host_refused = [&](const std::string& path) {
    const int error = errno;
    return refused(failure_of(error, path), error);
  };
  if (faults_.next_fails(DosCall::Delete)) return refused(dos_error::AccessDenied);
  // An attached file is no directory entry of the drive's.
  if (attached(name) != nullptr) return refused(dos_error::AccessDenied);
  const auto path = host_path(name);
  if (!path) return refused(dos_error::PathNotFound);
  // The entry itself goes (a link, not what it points to); what DOS sees of it is the file
  // it stands for.
  struct stat entry {};
  struct stat info {};
  if (::lstat(path->c_str(), &entry) != 0) return host_refused(*path);
  if (::stat(path->c_str(), &info) != 0) return refused(dos_error::FileNotFound, errno);
  if (S_ISDIR(entry.st_mode) || S_ISDIR(info.st_mode)) return refused(dos_error::AccessDenied);
  if (!S_ISREG(info.st_mode)) return refused(dos_error::FileNotFound);
  if (is_read_only(info)) return refused(dos_error::AccessDenied);
  if (::unlink(path->c_str()) != 0) return host_refused(*path);
  // The name is gone; a directory that cannot be flushed does not bring it back.
  (void)flush_directory_of(*path);
  return {};
}

DosStatus Dos::rename(std::string_view from, std::string_view to) {
  const auto refused = [&](std::uint16_t error, int host_error = 0) {
    return DosStatus{failed(DosCall::Rename, from, error, host_error)};
  };
  const auto host_refused = [&](const std::string& path) {
    const int error = errno;
    return refused(error == EXDEV ? dos_error::NotSameDevice : failure_of(error, path), error);
  };
  if (faults_.next_fails(DosCall::Rename)) return refused(dos_error::AccessDenied);
  if (attached(from) != nullptr || attached(to) != nullptr) {
    return refused(dos_error::AccessDenied);
  }
  const auto old_path = host_path(from);
  const auto new_path = host_path(to);
  if (!old_path || !new_path) return refused(dos_error::PathNotFound);
  if (::renameat2(AT_FDCWD, old_path->c_str(), AT_FDCWD, new_path->c_str(), RENAME_NOREPLACE) !=
      0) {
    if (errno != EINVAL && errno != ENOSYS) return host_refused(*old_path);
    // A file system without RENAME_NOREPLACE: a hard link refuses an existing name as well.
    if (::link(old_path->c_str(), new_path->c_str()) != 0) return host_refused(*old_path);
    ::unlink(old_path->c_str());
  }
  // Renamed; as with delete, a directory that cannot be flushed does not undo it. The second
  // flush costs nothing when both names are in the same folder.
  (void)flush_directory_of(*new_path);
  (void)flush_directory_of(*old_path);
  return {};
}

DosResult<FileInfo> Dos::file_info(Handle handle) const {
  const int fd = host_fd(handle);
  if (fd < 0) return DosResult<FileInfo>::failure(dos_error::InvalidHandle);
  (void)settled(handles_[handle]);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return DosResult<FileInfo>::failure(dos_error::AccessDenied);
  return {info_of(info), 0};
}

DosResult<FileInfo> Dos::file_info(std::string_view name) const {
  if (const Attached* file = attached(name)) {
    struct stat info {};
    if (::fstat(file->fd, &info) != 0) return DosResult<FileInfo>::failure(dos_error::AccessDenied);
    return {info_of(info), 0};
  }
  const auto path = host_path(name);
  if (!path) return DosResult<FileInfo>::failure(dos_error::PathNotFound);
  struct stat info {};
  if (::stat(path->c_str(), &info) != 0) {
    return DosResult<FileInfo>::failure(failure_of(errno, *path));
  }
  if (!S_ISREG(info.st_mode)) return DosResult<FileInfo>::failure(dos_error::FileNotFound);
  return {info_of(info), 0};
}

DosResult<DosStamp> Dos::get_stamp(Handle handle) {
  const int fd = host_fd(handle);
  if (fd < 0) return DosResult<DosStamp>::failure(dos_error::InvalidHandle);
  (void)settled(handles_[handle]);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return DosResult<DosStamp>::failure(dos_error::AccessDenied);
  return {stamp_from_time(info.st_mtime), 0};
}

DosStatus Dos::set_stamp(Handle handle, DosStamp stamp) {
  const int fd = host_fd(handle);
  if (fd < 0) return DosStatus{dos_error::InvalidHandle};
  // Set after the last write, which would change it.
  if (const int error = settled(handles_[handle]); error != 0) {
    return DosStatus{failed(DosCall::Write, handle, dos_error::WriteFault, error)};
  }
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
