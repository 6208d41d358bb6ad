/*
 * Reads a descriptor into two slots that swap roles: the caller works on the held one while the
 * other is filled, by a thread with read-ahead or inside next() without it. With the thread, a
 * slot goes from Free to Filled to Held and back to Free under the mutex, and each change wakes
 * the other side. A read that brings nothing, at the end or on failure, finishes the thread.
 */
#include "commands/block_read_ahead.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace commands {

BlockReadAhead::BlockReadAhead(int fd, std::size_t block_bytes, std::size_t front_bytes,
                               std::size_t tail_bytes, ReadAhead read_ahead)
    : fd_(fd), block_bytes_(block_bytes), front_bytes_(front_bytes) {
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at >= 0 && info.st_size > at) unread_ = static_cast<std::uint64_t>(info.st_size - at);
  }
  for (Slot& slot : slots_) {
    // Zeroed: the tail is looked at before any read reaches it.
    slot.room = std::make_unique<std::uint8_t[]>(front_bytes + block_bytes + tail_bytes);
  }
  // held_ starts at 1, so the thread, which begins with slot 0, leaves this one alone until the
  // first next() frees it.
  slots_[held_].state = State::Held;
  if (read_ahead == ReadAhead::On) thread_ = std::thread([this] { this->read_ahead(); });
}

BlockReadAhead::~BlockReadAhead() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BlockReadAhead::fill(Slot& slot) {
  for (;;) {
    const ssize_t got = ::read(fd_, slot.room.get() + front_bytes_, block_bytes_);
    if (got > 0) {
      slot.got = static_cast<std::size_t>(got);
      slot.error = 0;
      unread_ -= std::min<std::uint64_t>(unread_, slot.got);
      return;
    }
    if (got == 0) {
      slot.got = 0;
      // A regular file of 100 bytes that ends after 60 leaves unread_ at 40 and gives EIO; for a
      // pipe unread_ stays 0 and the end is a plain one.
      slot.error = unread_ > 0 ? EIO : 0;
      return;
    }
    if (errno != EINTR) {
      slot.got = 0;
      slot.error = errno;
      return;
    }
  }
}

void BlockReadAhead::read_ahead() {
  for (std::size_t at = 0;; at ^= 1) {
    Slot& slot = slots_[at];
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || slot.state == State::Free; });
      if (stop_) return;
    }
    // The slot is free: the caller looks at it no more until it is filled.
    fill(slot);
    bool last = false;
    {
      const std::lock_guard lock(mutex_);
      slot.state = State::Filled;
      last = slot.got == 0;
    }
    changed_.notify_all();
    if (last) return;  // the end, or a failure
  }
}

std::uint8_t* BlockReadAhead::next(std::span<const std::uint8_t> carry, std::size_t& read) {
  Slot& held = slots_[held_];
  Slot& slot = slots_[held_ ^ 1];
  if (ended_) {
    slot.got = 0;
    slot.error = 0;
  } else if (thread_.joinable()) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return slot.state == State::Filled; });
  } else {
    fill(slot);
  }
  // Set before the throw, so that a call after a failure gets an empty block.
  ended_ = ended_ || slot.got == 0;
  if (slot.error != 0) throw ReadFailure{slot.error};
  std::uint8_t* const begin = slot.room.get() + front_bytes_ - carry.size();
  // The carry lies in the held slot, so it must be copied before that slot is freed below and the
  // thread may overwrite it.
  if (!carry.empty()) std::memcpy(begin, carry.data(), carry.size());
  read = slot.got;
  {
    const std::lock_guard lock(mutex_);
    slot.state = State::Held;
    held.state = State::Free;
  }
  changed_.notify_all();
  held_ ^= 1;
  return begin;
}

}  // namespace commands
