// The progress line on a terminal's stderr and the closing summary.
#pragma once

#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>

namespace scan_walk {

struct ScanCounts {
  std::uint64_t directories = 0;  // directories listed with a heading
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
  std::uint64_t left_out = 0;   // directories whose heading would be too long
  std::uint64_t vanished = 0;   // directories and files gone between being named and looked at
  std::uint64_t faults = 0;     // warnings about unreadable directories and files
  std::uint64_t excluded = 0;   // entries that match an exclude pattern
  std::uint64_t snapshots = 0;  // snapshot files beside the listing, not listed
  std::uint64_t hashed = 0;     // bytes read for content digests

  // Whether anything of the tree is missing from the listing.
  bool incomplete() const { return left_out > 0 || vanished > 0 || faults > 0; }
};

class Progress {
 public:
  // `live`: show the updating line (stderr is a terminal and not quiet); `hashing`: it shows
  // the bytes hashed too.
  explicit Progress(bool live, bool hashing = false) : live_(live), hashing_(hashing) {}

  // Cheap enough to call for every directory and every few thousand files.
  void update(const ScanCounts& counts) {
    if (!live_) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    const std::int64_t ms = now.tv_sec * 1000 + now.tv_nsec / 1'000'000;
    if (shown_ && ms - last_ms_ < 100) return;
    last_ms_ = ms;
    show(counts);
  }
  // Clears the progress line so a warning stands on a line of its own.
  void clear();
  // Clears the line for good: the scan is being interrupted, and the line must not come back
  // while the scanning thread runs on for a moment. Safe to call from another thread.
  void stop();
  bool live() const { return live_; }

 private:
  void show(const ScanCounts& counts);
  void clear_locked();

  bool live_;
  bool hashing_;
  bool shown_ = false;
  std::int64_t last_ms_ = 0;
  std::mutex mutex_;  // orders the scan's writes against stop() from the signal watcher
  bool on_screen_ = false;
  bool stopped_ = false;
};

// "scantree: 12 directories, 345 files, 6,789 bytes listed in DIR_FILS.LST" and the counts of
// what was left out, preceded by a line on the snapshot files not listed and one naming the
// previous snapshot whose keys the files kept, where there are such.
std::string summary_line(const ScanCounts& counts, const std::string& listing,
                         const std::string& previous = {});

}  // namespace scan_walk
