// The DOS services (INT 21h) of the virtual PC over the host file system.
//
// Drive C: is the host root; the current directory is a host directory. Each component of a
// name is matched case-insensitively, as a DOS drive on a Linux folder behaves.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos_result.h"
#include "pc/dos_stamp.h"
#include "pc/faults.h"
#include "pc/frontend.h"
#include "pc/host_files.h"
#include "pc/read_ahead.h"
#include "pc/replacing_file.h"
#include "pc/video.h"
#include "pc/write_behind.h"
#include "pc/writeback.h"

namespace pc {

using Handle = std::uint16_t;

// Attributes of directory entries and of create.
namespace attribute {
inline constexpr std::uint8_t ReadOnly = 0x01;
inline constexpr std::uint8_t Hidden = 0x02;
inline constexpr std::uint8_t System = 0x04;
inline constexpr std::uint8_t Directory = 0x10;
inline constexpr std::uint8_t Archive = 0x20;
}  // namespace attribute

// Offsets in the program prefix: the default disk transfer area and its fields.
namespace dta {
inline constexpr std::size_t Start = 0x80;
inline constexpr std::size_t Attribute = 0x15;
inline constexpr std::size_t Time = 0x16;
inline constexpr std::size_t Date = 0x18;
inline constexpr std::size_t Size = 0x1A;
inline constexpr std::size_t Name = 0x1E;  // zero-terminated, at most 12 characters
}  // namespace dta

// Thrown by terminate(): ends the program with its exit code.
struct ProgramExit {
  int code = 0;
};

// The last call that failed, as DOS's extended error information tells it: the call, the name
// it was given (for a handle: the name the handle was opened by) and its error. host_error is
// the errno of the host call that failed, or of the host failure an injected fault stands for;
// 0 where the virtual DOS refused by a rule of its own (no regular file, a link, read-only...).
struct DosFailure {
  DosCall call = DosCall::Open;
  std::string name;
  std::uint16_t error = 0;
  int host_error = 0;
};

class Dos {
 public:
  // current_directory: the host directory that is DOS's current directory (absolute).
  Dos(Video& video, Frontend& frontend, std::string current_directory);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // 02h and 09h: console output through the teletype; BEL rings the bell.
  void char_out(std::uint8_t byte);
  void string_out(std::string_view text);  // up to the first '$'

  // 19h: current drive (0 = A:, 2 = C:). 47h: current directory of the default drive,
  // without drive and leading backslash, components joined by backslashes.
  std::uint8_t current_drive() const { return 2; }
  std::string current_directory() const;

  // 3Dh (access code 0: read), 3Ch (create or truncate), 3Fh, 40h, 3Eh. Only regular files
  // are files: anything else under a name is "file not found" to open and "access denied" to
  // create, and nothing blocks on it. Create refuses a read-only file and a symbolic link, and
  // any of `not_one_of`: an output never empties a file that the same command reads.
  DosResult<Handle> open(std::string_view name, std::uint8_t access = 0);
  DosResult<Handle> create(std::string_view name, std::uint8_t attributes = attribute::Archive,
                           std::span<const FileInfo> not_one_of = {});
  // A file that is never seen half written (a Linux DOS's extension of 3Ch): written under a
  // temporary name beside `name` (see replacing_file.h), and put in place by its close when
  // it was committed after its last write: close then flushes it, renames it to `name`
  // (counted as a rename call; with Replacing::Refused an existing name fails with "file
  // exists") and flushes the directory. A close without that commit discards the file, as
  // does a close that fails or the end of the program before the close: what stood under
  // `name` stays as it was. Before it creates, the temporaries left in that
  // folder by killed writers of names that match `leftovers` (a DOS pattern) are removed.
  // When a refused rename finds the name taken meanwhile, `next_name` (if given) names the next
  // one to try in the same folder, until it gives nothing. Its bytes are written to the host
  // behind the program (write_behind.h), which nothing can tell but the time a host write
  // fails: a full disk gives the short count (0) of a later write, and every write after it
  // is short too; setting its stamp, and the commit that ends it, then fail as a write.
  using NextName = std::function<std::optional<std::string>()>;
  DosResult<Handle> create_whole(std::string_view name, Replacing replacing,
                                 std::span<const FileInfo> not_one_of = {},
                                 std::string_view leftovers = {}, NextName next_name = {});
  DosResult<std::uint16_t> read(Handle handle, std::span<std::uint8_t> buffer);
  DosResult<std::uint16_t> write(Handle handle, std::span<const std::uint8_t> bytes);
  DosStatus close(Handle handle);
  // 42h: moves the file position to `offset` from the start (0), the position (1) or the end
  // (2); gives the new position.
  DosResult<std::uint32_t> seek(Handle handle, std::int64_t offset, std::uint8_t origin = 0);
  // 68h: the file's data and its directory entry on the disk.
  DosStatus commit(Handle handle);
  // 41h delete, 56h rename (refused when the new name exists). The directory is put on the
  // disk after the change, so that it lasts.
  DosStatus remove(std::string_view name);
  DosStatus rename(std::string_view from, std::string_view to);
  // 71A6h: which file an open handle is, and its size; and the same for the regular file a
  // name stands for (links followed), as opening it would give.
  DosResult<FileInfo> file_info(Handle handle) const;
  DosResult<FileInfo> file_info(std::string_view name) const;
  // 57h: date and time of an open file.
  DosResult<DosStamp> get_stamp(Handle handle);
  DosStatus set_stamp(Handle handle, DosStamp stamp);

  // 4Eh and 4Fh: results go into the disk transfer area of the program prefix.
  DosStatus find_first(std::string_view pattern, std::uint8_t attributes);
  DosStatus find_next();
  std::span<std::uint8_t, 256> program_prefix() { return prefix_; }
  std::span<const std::uint8_t, 256> program_prefix() const { return prefix_; }

  // 4Ch.
  [[noreturn]] void terminate(int exit_code);

  FaultPlan& faults() { return faults_; }
  // 59h: the last failure since the start, if any.
  const std::optional<DosFailure>& last_failure() const { return last_failure_; }

  // Binds a name to a host file that the program is handed already open, as a shell hands a
  // program its redirected files. Open and create of exactly that name (in any case, without
  // drive or folder) give a new handle on it, ahead of any file of that name, as a DOS device
  // name is found; create does not empty it, and refuses it when it is one of `not_one_of`.
  // All its handles share one file position. `directory_of`: a host path in the folder whose
  // entry stands for it, put on the disk by commit; empty for a pipe or a terminal. The Dos
  // closes `fd` when it ends. An output that the caller takes only once the program
  // committed it (Seen::WhenCommitted) has its bytes written behind the program, as
  // create_whole's are, with the same way of telling a failure: the short count of a later
  // write, then the commit's failure.
  // A large input read ahead (Reading::Ahead) is read by a thread of the Dos in blocks ahead
  // of the program (read_ahead.h); worth it where the program's thread has the processor to
  // itself otherwise, as a comparison's two inputs do, and not where a file written behind
  // takes as much work as the reading.
  enum class Seen : std::uint8_t { AsWritten, WhenCommitted };
  enum class Reading : std::uint8_t { WhenAsked, Ahead };
  void attach(std::string name, int fd, std::string directory_of = {}, Seen seen = Seen::AsWritten,
              Reading reading = Reading::WhenAsked);

  // The host path a DOS name stands for, or nothing when the drive or a folder is missing.
  std::optional<std::string> host_path(std::string_view name) const;

 private:
  struct FoundEntry {
    std::string name;  // upper case 8.3
    std::uint8_t attributes = 0;
    DosStamp stamp;
    std::uint32_t size = 0;
  };
  struct OpenFile {
    int fd = -1;               // the host descriptor; -1 for a free handle, -2 for a device
    std::string path;          // the host path it was opened by; empty: no folder to flush
    std::string name;          // the DOS name it was opened by
    std::uint64_t serial = 0;  // names the open file to the Writeback
    std::size_t unsent = 0;    // bytes written since the last background flush began
    // Of a file opened for reading: its size then. A file shorter than that when its end is
    // read was truncated meanwhile, and not read whole.
    std::optional<std::uint64_t> size_opened;
    // One attached to be read ahead, when large, from its first read on.
    bool ahead_wanted = false;
    std::unique_ptr<ReadAhead::Reader> ahead;
    // A file made by create_whole, which owns the descriptor and puts the file in place.
    std::optional<ReplacingFile> whole;
    // Writes a whole file's bytes on a thread while the program goes on (from its first
    // write); ended before `whole` closes the descriptor.
    std::unique_ptr<WriteBehind> behind;
    NextName next_name;
    bool committed = false;  // by a commit after the last write
    // Its bytes may be written behind: no one takes the file before its commit tells.
    bool behind_allowed = false;
  };
  struct Attached {
    std::string name;
    int fd = -1;
    std::string directory_of;
    Seen seen = Seen::AsWritten;
    Reading reading = Reading::WhenAsked;
  };
  int host_fd(Handle handle) const;
  // Waits for the bytes written behind to the file (if any); the errno of the first of those
  // writes that failed, or 0.
  static int settled(const OpenFile& file);
  void write_behind(OpenFile& file, std::span<const std::uint8_t> bytes);
  DosResult<Handle> take_handle(int fd, std::string path, std::string_view name);
  std::optional<Handle> free_handle() const;
  DosStatus close_whole(OpenFile file);
  const Attached* attached(std::string_view name) const;
  DosResult<Handle> open_attached(const Attached& file, DosCall call,
                                  std::span<const FileInfo> not_one_of);
  // Records the failure and gives its error code back.
  std::uint16_t failed(DosCall call, std::string_view name, std::uint16_t error,
                       int host_error = 0);
  std::uint16_t failed(DosCall call, Handle handle, std::uint16_t error, int host_error = 0);
  void fill_dta(const FoundEntry& entry);

  Video& video_;
  Frontend& frontend_;
  std::string current_directory_;
  // Before the handles: their readers end first.
  ReadAhead read_ahead_;
  std::array<OpenFile, 20> handles_{};
  std::uint64_t opened_ = 0;  // files opened so far: the next one's serial
  std::array<std::uint8_t, 256> prefix_{};
  std::vector<FoundEntry> found_;
  // Last of the members: it finishes its flushes while the descriptors are still open.
  Writeback writeback_;
  std::size_t found_next_ = 0;
  FaultPlan faults_;
  std::optional<DosFailure> last_failure_;
  std::vector<Attached> attached_;
};

}  // namespace pc
