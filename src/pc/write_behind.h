// Writes a file on a thread of its own while the program goes on making the next bytes: the
// kernel's copy of the bytes into the file's pages costs about as much as making them, and
// this way the two overlap. The bytes given are gathered into large blocks, each written at
// once: the kernel takes a large write at an aligned offset in large pages, for about half
// the work of the same bytes in the 64,000-byte writes of a DOS program. Room for the next
// megabytes is taken on the disk ahead of the writes (fallocate, the file's size left as it
// is), which spares the file system finding room for each page as it is written; what was
// taken beyond the file's end is given back when the writing settles. The bytes are
// written in the order they are given. After a write fails nothing more is written, and the
// failure stays, for every later question, so that the file can never be taken for complete.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

namespace pc {

class WriteBehind {
 public:
  // Writes to `fd`, which must stay open until the end of this object. `written` runs on the
  // writing thread after each block, with the count of bytes it put.
  WriteBehind(int fd, std::function<void(std::size_t)> written);
  // Stops after the write under way: what was not yet written is given up with the file.
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Takes a copy of `bytes` to be written, waiting while every block is in use. Only one
  // thread gives bytes.
  void put(std::span<const std::uint8_t> bytes);
  // The errno of the first write that failed so far, without waiting (0: none yet).
  int failure();
  // Writes what is gathered, and waits until every byte given is written, or given up after
  // a failure; gives back the room taken beyond the file's end (which sets the file's time,
  // as a write does); the errno of the first write that failed (0: none).
  int settle();

  static constexpr std::size_t BlockBytes = 256 << 10;

 private:
  static constexpr std::size_t Blocks = 3;
  struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
  };
  Block& free_block();
  void hand_over();
  void work();
  void take_room(std::size_t bytes);

  int fd_;
  std::function<void(std::size_t)> written_;
  std::array<Block, Blocks> blocks_;
  Block* gathering_ = nullptr;  // the block being filled, not yet handed over
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t first_ = 0;    // the block handed over that is written next
  std::size_t waiting_ = 0;  // blocks handed over and not yet written (the one under way too)
  int error_ = 0;            // of the first write that failed
  // Where the room taken ahead ends (0: none taken beyond the end); whether the file system
  // takes room ahead at all. Only the writing thread touches them while blocks wait.
  std::uint64_t room_end_ = 0;
  bool room_refused_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts when everything else is ready
};

}  // namespace pc
