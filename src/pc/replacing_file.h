// A host file that is never seen half written: it is written under a temporary name beside its
// final name (".NAME.XXXXXX.tmp", a dot name that no 8.3 catalogue offers), held under an
// exclusive flock while it is written, and only once complete flushed, renamed into place and
// its directory flushed. A kill at any moment leaves the earlier file under NAME, or the whole
// new one; a temporary that no process holds locked is a leftover, which the next writer of
// such names may remove.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "pc/host_files.h"

namespace pc {

// Whether the file put in place may take the name of one that exists: a new file's rename
// refuses to replace, so that two writers of the same new name never lose one file.
enum class Replacing : std::uint8_t { Refused, Allowed };

// Whether a name has the temporary form ".NAME.XXXXXX.tmp" (six letters or digits), and the
// NAME it stands for (empty when it has not that form).
bool is_temporary_name(std::string_view name);
std::string_view final_name_of(std::string_view temporary);

// Removes from `directory` every temporary whose final name `of` accepts and that no process
// holds locked: the leftovers of writers that were killed.
void remove_stale_temporaries(const std::string& directory,
                              const std::function<bool(std::string_view final_name)>& of);

// Creates the temporary file for the file at `path`, held under its exclusive flock: a new
// ".NAME.XXXXXX.tmp" beside it (mode as open gives it, the umask applied), its path into
// `temporary`. Gives the descriptor, or -1 with errno set.
int create_temporary(const std::string& path, mode_t mode, std::string& temporary);

class ReplacingFile {
 public:
  // The step of put_in_place that failed, with the errno of its host call.
  enum class Step : std::uint8_t { Done, Flush, Rename, FlushDirectory };
  struct Placed {
    Step step = Step::Done;
    int error = 0;
    explicit operator bool() const { return step == Step::Done; }
  };

  // Creates the temporary file for the regular file at `path` (mode as create gives it, the
  // umask applied). What stands under `path` now is checked as create checks a file it
  // empties: never a link, a read-only file, anything but a regular file, nor one of
  // `not_one_of`; with Replacing::Refused nothing may stand there at all (FileExists). On
  // failure fd() is -1 and error() tells the DOS error, host_error() the errno.
  static ReplacingFile create(const std::string& path, Replacing replacing,
                              std::span<const FileInfo> not_one_of = {}, mode_t mode = 0666);

  ReplacingFile() = default;
  ReplacingFile(ReplacingFile&& other) noexcept;
  ReplacingFile& operator=(ReplacingFile&& other) noexcept;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // A file not put in place is discarded.
  ~ReplacingFile();

  int fd() const { return fd_; }
  std::uint16_t error() const { return error_; }
  int host_error() const { return host_error_; }
  const std::string& path() const { return path_; }
  const std::string& temporary_path() const { return temporary_; }

  // Flushes the file, renames it to its final name (refusing an existing one unless
  // Replacing::Allowed), flushes the directory. After a failure the file is still there to be
  // discarded, or, when its new name was taken, put in place under another; the descriptor
  // stays open (and locked) until discard() or the end of the object either way.
  Placed put_in_place();
  // Another final name in the same folder, for put_in_place.
  void retarget(std::string path) { path_ = std::move(path); }
  // Removes the temporary (while it is still this file) and closes it.
  void discard();

 private:
  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  Replacing replacing_ = Replacing::Refused;
  bool placed_ = false;
  std::uint16_t error_ = 0;
  int host_error_ = 0;
};

}  // namespace pc
