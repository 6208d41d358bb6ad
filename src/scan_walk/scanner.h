// The scan: the listing written in order from the blocks of its directories, which the
// threads of a pool read ahead of it (and, with digests, the hashing of its files).
#pragma once

#include <sys/stat.h>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scan_listing/listing_file.h"
#include "scan_listing/previous_snapshot.h"
#include "scan_rules/exclude_rules.h"
#include "scan_walk/digest_queue.h"
#include "scan_walk/directory_block.h"
#include "scan_walk/directory_reader.h"
#include "scan_walk/file_lines.h"
#include "scan_walk/line_pieces.h"
#include "scan_walk/progress.h"
#include "scan_walk/read_ahead.h"
#include "scan_walk/work_pool.h"

namespace scan_walk {

struct ScanSettings {
  std::string root;  // absolute path without "." or ".." components
  bool cross_filesystems = false;
  bool digest = false;      // a content digest on every file line
  bool attributes = false;  // MODE,OWNER,GROUP on every file line
  scan_rules::ExcludeRules exclude;
  // The snapshot whose keys the files keep, if any.
  const scan_listing::PreviousSnapshot* previous = nullptr;
};

using WarningSink = std::function<void(const std::string&)>;

class Scanner {
 public:
  // Warnings about unreadable directories and files count as faults; notes tell of what else is
  // left out (too deep, vanished), which the counts keep apart.
  Scanner(scan_listing::ListingFile& listing, Progress& progress, WarningSink warn,
          WarningSink note);
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;
  ~Scanner();

  // Writes the whole listing into the listing file's buffer (without committing it). Throws
  // FatalError when the root cannot be opened or the listing cannot be written.
  void run(const ScanSettings& settings);
  const ScanCounts& counts() const { return counts_; }

 private:
  void write_block(const DirectoryBlock& block);
  // The lines of a large directory's files, made here from its entries a piece at a time.
  void write_file_lines(const DirectoryBlock& block);
  void give(const Notice& notice);
  void digest_fault(const std::string& path, const scan_digest::DigestOutcome& outcome);
  void show_progress(std::uint64_t files_so_far = 0);
  // Where listing text goes: behind the digests still being made, if any.
  std::string& out() { return digests_ ? digests_->text() : listing_.buffer(); }
  void written() { digests_ ? digests_->write_ready() : listing_.maybe_flush(); }

  scan_listing::ListingFile& listing_;
  Progress& progress_;
  WarningSink warn_;
  WarningSink note_;
  ScanCounts counts_;
  // For write_file_lines: this thread's maker of lines and those of the pool's threads.
  std::unique_ptr<FileLineMaker> lines_;
  std::unique_ptr<LineMakers> makers_;
  // Destroyed in reverse: what runs on the pool goes before the pool.
  std::unique_ptr<WorkPool> pool_;
  std::unique_ptr<DirectoryReader> reader_;
  std::unique_ptr<ReadAhead> read_ahead_;
  std::unique_ptr<DigestQueue> digests_;
};

}  // namespace scan_walk
