// Large regular files read ahead of the program, in blocks of 256 KiB, by one thread for all of
// them: the kernel's copy of the next blocks overlaps the program's work on this one, and a DOS
// read is then a copy out of a block just read. One thread, so that a comparison's two files
// and the program are two busy threads, which two processors run side by side.
//
// Each file's blocks are read in order from where the program reads; a read anywhere else
// starts the reading there again. A read gives fewer bytes only at the end the file had when
// its block was read: what lies beyond (a file that grew, or one cut short) is the caller's to
// find with read(2).
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

namespace pc {

class ReadAhead {
  struct File;

 public:
  ReadAhead() = default;
  // Every reader must have ended before.
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  struct Got {
    std::size_t count = 0;
    int error = 0;  // the errno of a read that failed, and then no bytes
  };

  static constexpr std::size_t BlockBytes = 256 << 10;
  // A smaller file is read in a few reads, which cost less than starting the thread and its
  // blocks.
  static constexpr std::uint64_t WorthBytes = 4 << 20;

  // One file read ahead (with pread: the descriptor's position is the caller's), which must
  // stay open until the reader ends.
  class Reader {
   public:
    Reader(ReadAhead& pool, int fd);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // The bytes from `offset` on into `to`: all it holds, fewer only at the end the file had
    // when its block was read.
    Got read(std::uint64_t offset, std::span<std::uint8_t> to);

   private:
    ReadAhead& pool_;
    std::list<File>::iterator file_;
  };

 private:
  static constexpr std::size_t Blocks = 3;
  struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;  // less than BlockBytes: the end
    int error = 0;
  };
  struct File {
    int fd = -1;
    std::array<Block, Blocks> blocks;
    std::uint64_t start = 0;       // of the front block; the next ones follow it
    std::size_t first = 0;         // the front block
    std::size_t ready = 0;         // blocks read from the front on
    bool ended = false;            // a block read was the last (the end, or a failure)
    bool filling = false;          // the thread reads a block of it now
    std::uint64_t generation = 0;  // counts the restarts: a read under way before one is void
  };
  static void restart(File& file, std::uint64_t offset);
  // The file whose next block is wanted most (the fewest ready), if any.
  File* wanted();
  void work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::list<File> files_;  // a file stays where it is while others come and go
  bool stopping_ = false;
  std::thread thread_;  // started with the first reader
};

}  // namespace pc
