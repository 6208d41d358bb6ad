// Looks up what the names a directory gave are (fstatat, not following links): a large
// directory's names in chunks on several threads of the pool, while the directory is still
// being read, so that a directory of a million files is read as fast as a million files in
// many directories.
#pragma once

#include <sys/types.h>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "scan_names/entry.h"
#include "scan_walk/work_pool.h"

namespace scan_walk {

// A name as a directory gave it, in a string of names each followed by a zero.
struct FoundName {
  std::uint32_t offset = 0;
  std::uint16_t length = 0;
  bool matched = false;  // against the exclude patterns already
};

// Where the names are looked up.
struct LookUpPlace {
  int fd = -1;       // of the directory
  dev_t device = 0;  // an entry on another device is on another file system
};

// Looks up the names of one directory while it is still being read: each start() hands the
// names found since the one before to the pool's threads. Sets entries[i] to what found[i] in
// the directory is, with its natural key, and details[i] where `details` is not empty; or
// errors[i] to why it cannot be looked up (0 when it can). Counts the names looked up in
// `progress` as they are done.
class LookUpAhead {
 public:
  LookUpAhead(WorkPool& pool, const LookUpPlace& place, std::atomic<std::uint64_t>& progress)
      : pool_(pool), place_(place), progress_(progress) {}
  LookUpAhead(const LookUpAhead&) = delete;
  LookUpAhead& operator=(const LookUpAhead&) = delete;
  ~LookUpAhead() { wait(); }

  // Starts looking up found[begin, found.size()). `names` (each followed by a zero) and the
  // spans, all as long as `found`, must not move or change there until wait() returns.
  void start(const char* names, std::span<const FoundName> found,
             std::span<scan_names::Entry> entries, std::span<scan_names::EntryDetails> details,
             std::span<int> errors, std::size_t begin);
  // Looks up along with the pool's threads until every name started is looked up.
  void wait();

 private:
  class Shared;

  WorkPool& pool_;
  const LookUpPlace place_;
  std::atomic<std::uint64_t>& progress_;
  std::vector<std::shared_ptr<Shared>> started_;
};

}  // namespace scan_walk
