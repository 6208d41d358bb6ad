// The directories of a scan read on the threads of a WorkPool, ahead of the listing and in its
// order: the directories known and not yet listed are kept in listing order (a directory's
// sub-directories go right after it once it is read), and the first few of them are read at
// any time, within bounds on the directories and the memory held.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "scan_walk/directory_block.h"
#include "scan_walk/work_pool.h"

namespace scan_walk {

class ReadAhead {
 public:
  // Reads the directory at a place, counting the entries it has found so far. `reader` tells
  // which of the readers at work calls it (0 .. readers-1), so that each keeps its own
  // scratch space.
  using Reader = std::function<DirectoryBlock(
      const DirectoryPlace& place, std::atomic<std::uint64_t>& found, std::size_t reader)>;

  // At most `readers` threads of the pool read at once; `root` is the first directory of the
  // listing.
  ReadAhead(WorkPool& pool, std::size_t readers, Reader reader, DirectoryPlace root);
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  // Gives up the reads not yet begun and waits for those under way.
  ~ReadAhead();

  // Moves into `blocks` the directories that come next in the listing and are read, in
  // listing order: at least one, unless every directory is done (false then). They count
  // against the bound on memory until the next call. Calls `while_waiting` with the entries
  // found so far in the next directory about ten times a second while it waits for one.
  // Rethrows what reading one threw.
  bool take(std::vector<DirectoryBlock>& blocks,
            const std::function<void(std::uint64_t found)>& while_waiting);

 private:
  struct Node;
  // A reader: a task on the pool that reads one directory after another while any may be
  // read, and waits a moment for more before it gives its thread back.
  void read_on();
  // With mutex_ held: the first directory waiting to be read that may be read now, if any.
  Node* claim();
  // With mutex_ held: up to `directories` directories may have become readable; wakes idle
  // readers for them, or starts readers while there are fewer than allowed.
  void offer(std::size_t directories);

  WorkPool& pool_;
  std::size_t max_readers_;
  Reader reader_;
  std::mutex mutex_;
  std::condition_variable work_;  // for idle readers: there may be directories to read
  std::condition_variable read_;  // for the listing: the next directory is read, a reader ended
  std::list<Node> nodes_;         // known and not yet taken, in listing order
  std::size_t readers_ = 0;       // readers on the pool
  std::size_t idle_ = 0;          // of them waiting for work
  std::vector<std::size_t> free_slots_;  // the numbers the readers not on the pool would take
  std::uint64_t offers_ = 0;             // counts offer() calls, for idle readers to see
  bool taker_waiting_ = false;
  std::size_t held_ = 0;        // directories being read or read, not yet taken
  std::size_t held_bytes_ = 0;  // of the directories held and the blocks last taken
  std::size_t taken_bytes_ = 0;
  bool cancelled_ = false;
};

}  // namespace scan_walk
