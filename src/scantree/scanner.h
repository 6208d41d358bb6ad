// The depth-first walk that writes one block of the listing for every directory.
#pragma once

#include <sys/stat.h>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scantree/entry.h"
#include "scantree/listing_file.h"
#include "scantree/local_time.h"
#include "scantree/progress.h"

namespace scantree {

struct ScanSettings {
  std::string root;  // absolute path without "." or ".." components
  bool cross_filesystems = false;
};

using WarningSink = std::function<void(const std::string&)>;

class Scanner {
 public:
  // Warnings about unreadable directories and files count as faults; notes tell of what else is
  // left out (too deep, vanished), which the counts keep apart.
  Scanner(ListingFile& listing, Progress& progress, WarningSink warn, WarningSink note);
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;
  ~Scanner();

  // Writes the whole listing into the listing file's buffer (without committing it). Throws
  // FatalError when the root cannot be opened or the listing cannot be written.
  void run(const ScanSettings& settings);
  const ScanCounts& counts() const { return counts_; }

 private:
  struct Frame;
  void list_directory(int fd, const struct stat& self, std::int64_t parent_mtime,
                      std::size_t depth);
  void read_entries(int fd, Frame& frame, bool holds_listing);
  void visit_subdirectories(int fd, Frame& frame, std::int64_t self_mtime, std::size_t depth);
  void write_block_start(std::int64_t self_mtime, std::int64_t parent_mtime);
  void write_unreadable(const Entry& dir, std::int64_t parent_mtime);
  void fault(const std::string& what, int error);
  // The entry at host_path_ was named by its directory but is gone.
  void left_out_vanished();
  Frame& frame_at(std::size_t depth);

  ListingFile& listing_;
  Progress& progress_;
  WarningSink warn_;
  WarningSink note_;
  ScanSettings settings_;
  dev_t root_device_ = 0;
  bool root_is_slash_ = false;
  ScanCounts counts_;
  LocalTimeCache times_;
  std::string location_;   // Location of the directory being listed, e.g. C:\home\ann
  std::string host_path_;  // its real path, for messages
  std::vector<char> dirent_buffer_;
  std::vector<std::unique_ptr<Frame>> frames_;
  std::vector<std::uint32_t> key_scratch_;
  std::string name_buffer_;
};

}  // namespace scantree
