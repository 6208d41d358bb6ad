#include "scan_walk/read_ahead.h"

#include <algorithm>
#include <chrono>
#include <new>

namespace scan_walk {
namespace {

// How many of the directories next in the listing may be read at once: enough to keep every
// thread busy on a tree of small directories.
constexpr std::size_t Window = 64;
// Beyond these only the very next directory is read, so that the memory held stays bounded
// whatever the size of the directories, and a tree of unusual shape cannot pile up blocks or
// open descriptors (each directory read with sub-directories holds one).
constexpr std::size_t MaxHeld = 128;
constexpr std::size_t MaxHeldBytes = 4 << 20;
// What a directory takes while it is read and until it is listed (its entries, its block),
// reckoned from the size its file system gives it, which follows its entries and their names
// (ext4: 4 KiB blocks of about 80 entries; tmpfs, btrfs, xfs: in proportion).
constexpr std::size_t BytesPerDirectoryByte = 6;
constexpr std::size_t SmallestDirectory = 4096;
constexpr auto WaitTick = std::chrono::milliseconds(100);
// How long a reader without work waits for more before it gives its thread back: longer than
// the reading of a small directory takes, which is how long new work is usually away.
constexpr auto Linger = std::chrono::milliseconds(2);

std::size_t reckoned_bytes(const DirectoryPlace& place) {
  return std::max<std::size_t>(place.size_hint, SmallestDirectory) * BytesPerDirectoryByte;
}

// Whether a waiting directory at `position` in listing order may be read while `held`
// directories and `held_bytes` are held: the very next one always (a scan on one thread needs
// its memory too), others within the bounds.
bool may_read(std::size_t position, std::size_t held, std::size_t held_bytes,
              const DirectoryPlace& place) {
  if (position == 0) return true;
  return position < Window && held < MaxHeld && held_bytes + reckoned_bytes(place) <= MaxHeldBytes;
}

}  // namespace

struct ReadAhead::Node {
  explicit Node(DirectoryPlace where) : place(std::move(where)) {}
  enum class State : std::uint8_t { Waiting, Reading, Read };

  DirectoryPlace place;
  State state = State::Waiting;  // guarded by mutex_
  std::list<Node>::iterator self;
  std::unique_ptr<DirectoryBlock> block;  // once read
  std::exception_ptr failure;
  std::size_t bytes = 0;  // counted in held_bytes_: reckoned while read, then the block's
  std::atomic<std::uint64_t> found{0};
};

ReadAhead::ReadAhead(WorkPool& pool, std::size_t readers, Reader reader, DirectoryPlace root)
    : pool_(pool), max_readers_(std::max<std::size_t>(readers, 1)), reader_(std::move(reader)) {
  for (std::size_t slot = max_readers_; slot > 0; --slot) free_slots_.push_back(slot - 1);
  nodes_.emplace_back(std::move(root));
  nodes_.front().self = nodes_.begin();
  const std::lock_guard lock(mutex_);
  offer(1);
}

ReadAhead::~ReadAhead() {
  std::unique_lock lock(mutex_);
  cancelled_ = true;
  work_.notify_all();
  read_.wait(lock, [this] { return readers_ == 0; });
}

ReadAhead::Node* ReadAhead::claim() {
  if (cancelled_) return nullptr;
  std::size_t position = 0;
  for (auto it = nodes_.begin(); it != nodes_.end() && position < Window; ++it, ++position) {
    if (it->state != Node::State::Waiting) continue;
    if (!may_read(position, held_, held_bytes_, it->place)) return nullptr;
    it->state = Node::State::Reading;
    it->bytes = position == 0 ? 0 : reckoned_bytes(it->place);
    ++held_;
    held_bytes_ += it->bytes;
    return &*it;
  }
  return nullptr;
}

void ReadAhead::offer(std::size_t directories) {
  if (cancelled_ || directories == 0) return;
  // Only as many as there are directories that may be read now.
  std::size_t readable = 0;
  std::size_t held_bytes = held_bytes_;
  std::size_t position = 0;
  for (auto it = nodes_.begin(); it != nodes_.end() && position < Window && readable < directories;
       ++it, ++position) {
    if (it->state != Node::State::Waiting) continue;
    if (!may_read(position, held_ + readable, held_bytes, it->place)) break;
    ++readable;
    held_bytes += reckoned_bytes(it->place);
  }
  if (readable == 0) return;
  ++offers_;
  const std::size_t woken = std::min(readable, idle_);
  for (std::size_t i = 0; i < woken; ++i) work_.notify_one();
  for (std::size_t more = std::min(readable - woken, max_readers_ - readers_); more > 0; --more) {
    try {
      pool_.submit([this](std::size_t) { read_on(); }, WorkPool::Urgency::Urgent);
    } catch (const std::bad_alloc&) {
      return;  // the readers at work, if any, carry on; take() fails when there are none
    }
    ++readers_;
  }
}

void ReadAhead::read_on() {
  std::unique_lock lock(mutex_);
  const std::size_t slot = free_slots_.back();
  free_slots_.pop_back();
  for (;;) {
    Node* node = claim();
    if (node == nullptr) {
      if (cancelled_) break;
      // A reader that waits in vain looks once more before it ends, so no offer is missed.
      const std::uint64_t seen = offers_;
      ++idle_;
      work_.wait_for(lock, Linger, [&] { return cancelled_ || offers_ != seen; });
      --idle_;
      node = claim();
      if (node == nullptr && (cancelled_ || offers_ == seen)) break;
      if (node == nullptr) continue;
    }
    lock.unlock();
    std::list<Node> children;
    try {
      node->block = std::make_unique<DirectoryBlock>(reader_(node->place, node->found, slot));
      for (DirectoryPlace& place : node->block->subdirectories) {
        children.emplace_back(std::move(place));
        children.back().self = std::prev(children.end());
      }
      node->block->subdirectories = {};
    } catch (...) {
      node->failure = std::current_exception();
      children.clear();
    }
    lock.lock();
    node->state = Node::State::Read;
    held_bytes_ -= node->bytes;
    node->bytes = node->block && !node->failure ? node->block->held_bytes() : 0;
    held_bytes_ += node->bytes;
    const std::size_t found = children.size();
    // Its sub-directories come right after it in the listing, before anything known so far.
    nodes_.splice(std::next(node->self), children);
    if (taker_waiting_ && node == &nodes_.front()) read_.notify_all();
    if (found > 1) offer(found - 1);  // this reader takes the next one itself
  }
  free_slots_.push_back(slot);
  --readers_;
  // Notified under the lock: once the last reader is seen to end, this may go away.
  read_.notify_all();
}

bool ReadAhead::take(std::vector<DirectoryBlock>& blocks,
                     const std::function<void(std::uint64_t found)>& while_waiting) {
  std::list<Node> taken;  // freed once the lock is given up
  std::unique_lock lock(mutex_);
  // The blocks of the last call are written by now.
  held_bytes_ -= taken_bytes_;
  taken_bytes_ = 0;
  if (nodes_.empty()) return false;
  Node& head = nodes_.front();
  if (head.state == Node::State::Waiting && readers_ == 0) {
    offer(1);
    if (readers_ == 0) throw std::bad_alloc();
  }
  taker_waiting_ = true;
  while (!read_.wait_for(lock, WaitTick, [&head] { return head.state == Node::State::Read; })) {
    const std::uint64_t found = head.found.load(std::memory_order_relaxed);
    lock.unlock();
    while_waiting(found);
    lock.lock();
  }
  taker_waiting_ = false;
  auto end = nodes_.begin();
  std::size_t count = 0;
  while (end != nodes_.end() && end->state == Node::State::Read) {
    if (end->failure) std::rethrow_exception(end->failure);
    taken_bytes_ += end->bytes;
    --held_;
    ++end;
    ++count;
  }
  taken.splice(taken.end(), nodes_, nodes_.begin(), end);
  offer(count);
  lock.unlock();
  for (Node& node : taken) blocks.push_back(std::move(*node.block));
  return true;
}

}  // namespace scan_walk
