// The listing is written to a temporary file beside its final name (".DIR_FILS.LST.XXXXXX.tmp",
// locked while it is written) and renamed over it only when complete, so an interrupted or
// failed scan never leaves a partial DIR_FILS.LST; one that a killed scan left is removed by
// the next. The name "-" writes it to standard output instead.
#pragma once

#include <sys/types.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

namespace scan_listing {

// A failure that ends the run without a listing.
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The directory a path names its file in: "." for a bare name.
std::string directory_of(const std::string& path);

class ListingFile {
 public:
  // Creates the temporary file in the directory of `final_path`. Throws FatalError, also when
  // `final_path` exists and is not a regular file that may be written (a link, a FIFO, a
  // device, a directory, a read-only file): it is never replaced.
  explicit ListingFile(std::string final_path);
  ListingFile(const ListingFile&) = delete;
  ListingFile& operator=(const ListingFile&) = delete;
  // Removes the temporary file unless commit() succeeded.
  ~ListingFile();

  // Text waiting to be written; callers append and then call maybe_flush().
  std::string& buffer() { return buffer_; }
  void maybe_flush() {
    if (buffer_.size() >= FlushSize) flush();
  }
  // Writes everything, flushes it to disk, renames it to the final name and flushes the
  // directory, so that the new listing lasts. Throws FatalError.
  void commit();

  // Removes the temporary file now, unless already committed; safe to call from another thread
  // while the scan runs (the signal watcher does).
  void abandon();

  const std::string& final_path() const { return final_path_; }
  const std::string& temp_path() const { return temp_path_; }
  // The directory that holds the listing and the names in it that must not be listed.
  dev_t directory_device() const { return dir_device_; }
  ino_t directory_inode() const { return dir_inode_; }
  std::string_view final_name() const;
  std::string_view temp_name() const;

 private:
  static constexpr std::size_t FlushSize = 1 << 20;
  void flush();
  bool to_stdout() const { return final_path_ == "-"; }

  std::string final_path_;
  std::string temp_path_;
  int fd_ = -1;
  dev_t dir_device_ = 0;
  ino_t dir_inode_ = 0;
  std::string buffer_;
  std::mutex state_mutex_;  // orders commit against abandon
  bool committed_ = false;
  bool removed_ = false;
};

}  // namespace scan_listing
