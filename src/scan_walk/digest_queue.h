// File lines waiting for their content digests. The digests are made on the threads of a
// WorkPool, in any order; the text reaches the listing in exactly the order it was queued, so
// a listing with digests has the lines of one without them. Only a bounded window of files
// waits at any time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "scan_digest/file_digest.h"
#include "scan_listing/listing_file.h"
#include "scan_walk/open_directory.h"
#include "scan_walk/work_pool.h"

namespace scan_walk {

class DigestQueue {
 public:
  // `on_fault` hears, in listing order, of every file that got no digest (its path and why);
  // `while_waiting` is called about ten times a second while the queue waits for a digest.
  using FaultSink =
      std::function<void(const std::string& path, const scan_digest::DigestOutcome& outcome)>;
  DigestQueue(WorkPool& pool, scan_listing::ListingFile& listing, FaultSink on_fault,
              std::function<void()> while_waiting);
  DigestQueue(const DigestQueue&) = delete;
  DigestQueue& operator=(const DigestQueue&) = delete;
  // Drops the digests not yet made and waits for those being made.
  ~DigestQueue();

  // Text to go into the listing after everything queued so far.
  std::string& text() { return text_; }
  // The DigestDigits bytes at `at` in text() are a place holder for the digest of `name` in
  // `directory`: replaced by its digest, or by "-" when it cannot be had.
  void add(std::size_t at, const std::shared_ptr<const OpenDirectory>& directory,
           std::string_view name, const scan_digest::ListedFile& listed);
  // Moves what is ready into the listing; waits for the oldest file only while the window is
  // full. Throws FatalError when the listing cannot be written.
  void write_ready();
  // Waits for every digest and moves all text into the listing.
  void finish();

  std::uint64_t hashed_bytes() const { return hashed_.load(std::memory_order_relaxed); }

 private:
  struct Job;
  // Writes what is ready; waits for the oldest digests only while the window is over its
  // bounds, or for all of them when `everything`.
  void drain(bool everything);
  void wait_for(const Job& job);
  void complete(Job& job, const scan_digest::DigestOutcome& outcome);

  WorkPool& pool_;
  scan_listing::ListingFile& listing_;
  FaultSink on_fault_;
  std::function<void()> while_waiting_;
  std::vector<std::unique_ptr<scan_digest::FileHasher>> hashers_;  // one per thread of the pool

  std::string text_;
  std::size_t text_base_ = 0;    // position in the whole text of text_[0]
  std::size_t written_ = 0;      // bytes of text_ already in the listing
  std::deque<Job> jobs_;         // in listing order
  std::size_t directories_ = 0;  // distinct directories among jobs_, each holding a descriptor

  std::mutex mutex_;
  std::condition_variable done_;
  std::size_t running_ = 0;  // digests submitted and not yet done; guarded by mutex_
  std::atomic<bool> cancelled_{false};
  std::atomic<std::uint64_t> hashed_{0};
};

}  // namespace scan_walk
