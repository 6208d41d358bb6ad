#include "pc/write_behind.h"

#include <algorithm>
#include <cstring>

#include "pc/write_all.h"

namespace pc {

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
  return error_;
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
