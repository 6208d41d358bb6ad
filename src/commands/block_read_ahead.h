// A descriptor read from where it stands in blocks, each with room before it for the start of a
// line carried over from the block before and readable room behind it. With read-ahead, a thread
// of its own reads the next block while the caller looks at this one, so that the kernel's copy
// of a file overlaps the work on it; without, each block is read when it is asked for.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>

namespace commands {

// A read of the file failed; `error` is the errno of the failing read.
struct ReadFailure {
  int error = 0;
};

enum class ReadAhead : std::uint8_t { Off, On };

class BlockReadAhead {
 public:
  // `front_bytes`: the most that is ever carried; `tail_bytes`: readable bytes behind a block
  // (zero until a read reaches them).
  BlockReadAhead(int fd, std::size_t block_bytes, std::size_t front_bytes, std::size_t tail_bytes,
                 ReadAhead read_ahead);
  ~BlockReadAhead();
  BlockReadAhead(const BlockReadAhead&) = delete;
  BlockReadAhead& operator=(const BlockReadAhead&) = delete;

  // Where the bytes stand before the first block: nothing, with the tail's room behind.
  std::uint8_t* start() { return slots_[held_].room.get() + front_bytes_; }

  // The next block with `carry` (bytes of the block given before, at most `front_bytes`) put
  // in front of it: the carry and the bytes read, of which `read` is how many were read (0 at
  // the file's end). The block given before is read into again. Throws ReadFailure.
  std::uint8_t* next(std::span<const std::uint8_t> carry, std::size_t& read);

 private:
  enum class State : std::uint8_t { Free, Filled, Held };
  struct Slot {
    std::unique_ptr<std::uint8_t[]> room;
    State state = State::Free;
    std::size_t got = 0;
    int error = 0;
  };
  void fill(Slot& slot);
  void read_ahead();

  int fd_;
  // What a regular file held behind the start when it was opened, less what has been read: a
  // file that ends before that was cut short while it was read, and what was read of it is no
  // snapshot. Only the thread that fills the slots touches it.
  std::uint64_t unread_ = 0;
  std::size_t block_bytes_;
  std::size_t front_bytes_;
  std::array<Slot, 2> slots_;
  std::size_t held_ = 1;  // the slot whose bytes the caller looks at
  bool ended_ = false;    // the end or a failure was given: nothing more is read
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  std::thread thread_;  // last: it starts when everything else is ready
};

}  // namespace commands
