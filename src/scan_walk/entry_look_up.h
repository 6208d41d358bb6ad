// Looks up what the names a directory gave are (fstatat, not following links): a large
// directory's names in chunks on several threads of the pool, so that a directory of a million
// files is read as fast as a million files in many directories.
#pragma once

#include <sys/types.h>
#include <atomic>
#include <cstdint>
#include <span>

#include "scan_names/entry.h"
#include "scan_walk/work_pool.h"

namespace scan_walk {

// A name as a directory gave it, in a string of names each followed by a zero.
struct FoundName {
  std::uint32_t offset = 0;
  std::uint16_t length = 0;
  bool matched = false;  // against the exclude patterns already
};

// Where the names are looked up, and what is to be kept of them.
struct LookUpPlace {
  int fd = -1;                  // of the directory
  const char* names = nullptr;  // each followed by a zero, unchanged meanwhile
  dev_t device = 0;             // an entry on another device is on another file system
};

// Sets entries[i] to what found[i] in the directory is, with its natural key, and details[i]
// where `details` is not empty; or errors[i] to why it cannot be looked up (0 when it can).
// Counts the names looked up in `progress` as it goes. Returns when all are looked up.
void look_up_entries(WorkPool& pool, const LookUpPlace& place, std::span<const FoundName> found,
                     std::span<scan_names::Entry> entries,
                     std::span<scan_names::EntryDetails> details, std::span<int> errors,
                     std::atomic<std::uint64_t>& progress);

}  // namespace scan_walk
