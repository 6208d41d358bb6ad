// Puts what a program writes on the disk in the background while it goes on writing, so that
// the commit at the end of a large file waits for its last few megabytes only, not for all of
// it: on a disk with a write cache, the flush of a file costs about as much as writing it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace pc {

class Writeback {
 public:
  Writeback() = default;
  // Waits for the flushes under way; a flush left waiting is given up.
  ~Writeback();
  Writeback(const Writeback&) = delete;
  Writeback& operator=(const Writeback&) = delete;

  // Starts putting on the disk what was written to `fd` so far, and returns at once. `file`
  // names the open file for finish(); the flush works on a duplicate of `fd`, which the
  // caller may close at any time. Nothing new starts while a flush of that file waits.
  void start(std::uint64_t file, int fd);
  // Waits until no flush of `file` is waiting or under way, then gives the errno of the first
  // that failed (0: none) and forgets the file. A flush error shows only once on Linux, to
  // whoever asks first, so the commit that follows must hear it from here.
  int finish(std::uint64_t file);

 private:
  struct Job {
    std::uint64_t file = 0;
    int fd = -1;
  };
  struct FileState {
    int jobs = 0;   // waiting or under way
    int error = 0;  // of the first flush that failed
  };
  void work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> waiting_;
  std::map<std::uint64_t, FileState> files_;
  bool stopping_ = false;
  // Started at the first flush: most runs write too little to need one.
  std::thread worker_;
};

}  // namespace pc
