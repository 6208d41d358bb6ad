#include "pc/read_ahead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pc {

ReadAhead::~ReadAhead() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

ReadAhead::Reader::Reader(ReadAhead& pool, int fd) : pool_(pool) {
  const std::lock_guard lock(pool_.mutex_);
  file_ = pool_.files_.emplace(pool_.files_.end());
  file_->fd = fd;
  for (Block& block : file_->blocks) {
    // Never read before a read fills it: no zeroing.
    block.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(BlockBytes);
  }
  if (!pool_.thread_.joinable()) pool_.thread_ = std::thread([&pool] { pool.work(); });
  pool_.changed_.notify_all();
}

ReadAhead::Reader::~Reader() {
  std::unique_lock lock(pool_.mutex_);
  // A block under way is read into this file's memory: it ends first.
  pool_.changed_.wait(lock, [&] { return !file_->filling; });
  pool_.files_.erase(file_);
}

void ReadAhead::restart(File& file, std::uint64_t offset) {
  ++file.generation;
  file.start = offset;
  file.first = 0;
  file.ready = 0;
  file.ended = false;
}

ReadAhead::Got ReadAhead::Reader::read(std::uint64_t offset, std::span<std::uint8_t> to) {
  Got got;
  File& file = *file_;
  std::unique_lock lock(pool_.mutex_);
  while (got.count < to.size()) {
    const std::uint64_t at = offset + got.count;
    if (at < file.start || at >= file.start + BlockBytes) {
      restart(file, at);
      pool_.changed_.notify_all();
    }
    pool_.changed_.wait(lock, [&] { return file.ready > 0; });
    const Block& front = file.blocks[file.first];
    // A failed read fails this one, or the next when some bytes were copied; it stays the
    // front block, so every read there fails alike.
    if (front.error != 0) {
      if (got.count == 0) got.error = front.error;
      break;
    }
    const std::size_t within = static_cast<std::size_t>(at - file.start);
    if (within >= front.size) break;  // the end, as the file was read
    const std::size_t count = std::min(front.size - within, to.size() - got.count);
    // The thread leaves a block alone while it is ready.
    lock.unlock();
    std::memcpy(to.data() + got.count, front.bytes.get() + within, count);
    lock.lock();
    got.count += count;
    if (within + count == BlockBytes) {
      file.first = (file.first + 1) % Blocks;
      --file.ready;
      file.start += BlockBytes;
      pool_.changed_.notify_all();
    }
  }
  return got;
}

ReadAhead::File* ReadAhead::wanted() {
  File* most = nullptr;
  for (File& file : files_) {
    if (file.filling || file.ended || file.ready == Blocks) continue;
    if (most == nullptr || file.ready < most->ready) most = &file;
  }
  return most;
}

void ReadAhead::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    File* file = nullptr;
    changed_.wait(lock, [&] { return stopping_ || (file = wanted()) != nullptr; });
    if (stopping_) return;
    const std::uint64_t generation = file->generation;
    Block& block = file->blocks[(file->first + file->ready) % Blocks];
    const std::uint64_t offset = file->start + file->ready * BlockBytes;
    const int fd = file->fd;
    file->filling = true;
    lock.unlock();
    std::size_t size = 0;
    int error = 0;
    while (size < BlockBytes) {
      const ssize_t n = ::pread(fd, block.bytes.get() + size, BlockBytes - size,
                                static_cast<off_t>(offset + size));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = errno;
      if (n <= 0) break;
      size += static_cast<std::size_t>(n);
    }
    lock.lock();
    file->filling = false;
    // A restart meanwhile wants other bytes: the block is read again where it now belongs.
    if (generation == file->generation) {
      block.size = size;
      block.error = error;
      ++file->ready;
      if (size < BlockBytes || error != 0) file->ended = true;
    }
    changed_.notify_all();
  }
}

}  // namespace pc
