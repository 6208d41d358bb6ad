// Reads one directory of the tree into its block of the listing, on any thread. Each of the
// readers at work keeps its own scratch space from one directory to the next.
#pragma once

#include <sys/types.h>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scan_listing/previous_snapshot.h"
#include "scan_rules/exclude_rules.h"
#include "scan_walk/directory_block.h"
#include "scan_walk/work_pool.h"

namespace scan_walk {

struct ReadSettings {
  bool cross_filesystems = false;
  bool digest = false;      // file lines get a place holder for their content digest
  bool attributes = false;  // file lines carry MODE,OWNER,GROUP
  bool root_is_slash = false;
  dev_t root_device = 0;
  std::size_t relative_start = 0;  // where the path from the root starts in a host path
  scan_rules::ExcludeRules exclude;
  // The directory that holds the listing, and the names there that are not listed.
  dev_t listing_device = 0;
  ino_t listing_inode = 0;
  std::string listing_name;
  std::string temp_name;
  // Where the files' keys of the last snapshot are found; none for keys by the rules alone.
  const scan_listing::PreviousSnapshot* previous = nullptr;
};

class DirectoryReader {
 public:
  // `readers`: how many may call read() at once, each with its own number from 0. The names
  // of a large directory are looked up on threads of `pool` besides the reader's.
  DirectoryReader(ReadSettings settings, WorkPool& pool, std::size_t readers);
  DirectoryReader(const DirectoryReader&) = delete;
  DirectoryReader& operator=(const DirectoryReader&) = delete;
  ~DirectoryReader();

  // Opens and reads the directory at `place` for reader number `reader`, counting the entries
  // found in `found` as it goes (for the progress line while a large directory is read).
  DirectoryBlock read(const DirectoryPlace& place, std::atomic<std::uint64_t>& found,
                      std::size_t reader);

 private:
  struct Scratch;
  class Reading;

  ReadSettings settings_;
  WorkPool& pool_;
  std::vector<std::unique_ptr<Scratch>> scratch_;  // one per reader, made on its first read
};

}  // namespace scan_walk
