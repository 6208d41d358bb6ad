#include "pc/write_behind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "pc/write_all.h"

namespace pc {
namespace {

// The room taken ahead at a time.
constexpr std::uint64_t RoomBytes = 4 << 20;

}  // namespace

WriteBehind::WriteBehind(int fd, std::function<void(std::size_t)> written)
    : fd_(fd), written_(std::move(written)) {
  for (Block& block : blocks_) {
    // Never read before it is written: no zeroing.
    block.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(BlockBytes);
  }
  thread_ = std::thread([this] { work(); });
}

WriteBehind::~WriteBehind() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

WriteBehind::Block& WriteBehind::free_block() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return waiting_ < Blocks; });
  // The block behind those handed over: the writing thread leaves it alone until it is
  // handed over too, and its place stays while that thread takes blocks off the front.
  Block& block = blocks_[(first_ + waiting_) % Blocks];
  block.size = 0;
  return block;
}

void WriteBehind::hand_over() {
  {
    const std::lock_guard lock(mutex_);
    ++waiting_;
  }
  gathering_ = nullptr;
  changed_.notify_all();
}

void WriteBehind::put(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    if (gathering_ == nullptr) gathering_ = &free_block();
    const std::size_t taken = std::min(bytes.size(), BlockBytes - gathering_->size);
    std::memcpy(gathering_->bytes.get() + gathering_->size, bytes.data(), taken);
    gathering_->size += taken;
    bytes = bytes.subspan(taken);
    if (gathering_->size == BlockBytes) hand_over();
  }
}

int WriteBehind::failure() {
  const std::lock_guard lock(mutex_);
  return error_;
}

int WriteBehind::settle() {
  if (gathering_ != nullptr) hand_over();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return waiting_ == 0; });
  if (room_end_ != 0) {
    // Only room beyond the end goes; the file keeps every byte written. Room kept by a failed
    // truncation costs disk space, never bytes.
    struct stat info {};
    if (::fstat(fd_, &info) == 0) (void)::ftruncate(fd_, info.st_size);
    room_end_ = 0;
  }
  return error_;
}

void WriteBehind::take_room(std::size_t bytes) {
  if (room_refused_) return;
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return;
  const auto end = static_cast<std::uint64_t>(at) + bytes;
  if (end <= room_end_) return;
  const auto from = std::max<std::uint64_t>(room_end_, static_cast<std::uint64_t>(at));
  const std::uint64_t length = end - from + RoomBytes;
  // A file system without it, or a disk without the room: the writes find their own. A
  // refusal may still have taken part of the room, which the settling gives back all the same.
  room_refused_ = ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(from),
                              static_cast<off_t>(length)) != 0;
  room_end_ = from + length;
}

void WriteBehind::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || waiting_ > 0; });
    if (stopping_) return;
    const Block& block = blocks_[first_];
    const bool given_up = error_ != 0;
    lock.unlock();
    int error = 0;
    if (!given_up) {
      take_room(block.size);
      const Written put = write_all(fd_, block.bytes.get(), block.size);
      error = put.error;
      if (put.count > 0) written_(put.count);
    }
    lock.lock();
    if (error_ == 0) error_ = error;
    first_ = (first_ + 1) % Blocks;
    --waiting_;
    changed_.notify_all();
  }
}

}  // namespace pc
