// The depth-first walk that writes one block of the listing for every directory.
#pragma once

#include <sys/stat.h>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scantree/digest_queue.h"
#include "scantree/entry.h"
#include "scantree/exclude_rules.h"
#include "scantree/listing_file.h"
#include "scantree/local_time.h"
#include "scantree/open_directory.h"
#include "scantree/progress.h"
#include "scantree/work_pool.h"

namespace scantree {

struct ScanSettings {
  std::string root;  // absolute path without "." or ".." components
  bool cross_filesystems = false;
  bool digest = false;  // a content digest on every file line
  ExcludeRules exclude;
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
  using Directory = std::shared_ptr<const OpenDirectory>;
  void list_directory(const Directory& dir, const struct stat& self, std::int64_t parent_mtime,
                      std::size_t depth);
  void read_entries(int fd, Frame& frame, bool holds_listing);
  bool excluded(std::string_view name, bool is_directory);
  void write_files(const Directory& dir, const Frame& frame, std::uint64_t& bytes);
  void visit_subdirectories(int fd, Frame& frame, std::int64_t self_mtime, std::size_t depth);
  void write_block_start(std::int64_t self_mtime, std::int64_t parent_mtime);
  void write_unreadable(const Entry& dir, std::int64_t parent_mtime);
  void fault(const std::string& what, int error);
  // The entry at host_path_ was named by its directory but is gone.
  void left_out_vanished();
  void digest_fault(const std::string& path, const DigestOutcome& outcome);
  void show_progress(std::uint64_t files_so_far = 0);
  Frame& frame_at(std::size_t depth);
  // Where listing text goes: behind the digests still being made, if any.
  std::string& out() { return digests_ ? digests_->text() : listing_.buffer(); }
  void written() { digests_ ? digests_->write_ready() : listing_.maybe_flush(); }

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
  std::size_t relative_start_ = 0;  // where the path from the root starts in host_path_
  std::string match_path_;
  std::unique_ptr<WorkPool> pool_;
  std::unique_ptr<DigestQueue> digests_;  // goes before the pool its digests run on
};

}  // namespace scantree
