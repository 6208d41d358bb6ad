/*
 * Hands out host memory as numbered blocks under a KiB limit. Handles index a table through find,
 * which turns zero, out-of-range and released handles alike into nullptr. A released slot stays in
 * the table until a later allocation reuses it, so the other handles keep their meaning. Whatever
 * changes a block's size also adjusts used_kib_, on which free_kib rests.
 */
#include "pc/extended_memory.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace pc {
namespace {
constexpr std::size_t KibBytes = 1024;
}

ExtendedMemory::Block ExtendedMemory::make_block(std::uint32_t kib) {
  try {
    // Left uninitialised, as extended memory is: pages the program never touches cost nothing.
    return {std::make_unique_for_overwrite<std::uint8_t[]>(kib * KibBytes), kib};
  } catch (const std::bad_alloc&) {
    return {};
  }
}

const ExtendedMemory::Block* ExtendedMemory::find(ExtendedHandle handle) const {
  if (handle == 0 || handle > blocks_.size()) return nullptr;
  const Block& block = blocks_[handle - 1];
  return block.bytes ? &block : nullptr;
}

ExtendedMemory::Block* ExtendedMemory::find(ExtendedHandle handle) {
  return const_cast<Block*>(std::as_const(*this).find(handle));
}

DosResult<ExtendedHandle> ExtendedMemory::allocate(std::uint32_t kib) {
  const auto failure = DosResult<ExtendedHandle>::failure(dos_error::InsufficientMemory);
  if (kib == 0 || kib > free_kib()) return failure;
  Block block = make_block(kib);
  if (!block.bytes) return failure;
  auto unused = std::ranges::find_if(blocks_, [](const Block& b) { return !b.bytes; });
  if (unused == blocks_.end()) {
    // Handles have 16 bits and 0 means no block, so 65535 slots can be numbered; one more would
    // wrap to handle 0.
    if (blocks_.size() == 0xFFFF) return failure;
    unused = blocks_.insert(blocks_.end(), Block{});
  }
  *unused = std::move(block);
  used_kib_ += kib;
  return {static_cast<ExtendedHandle>(unused - blocks_.begin() + 1), 0};
}

DosStatus ExtendedMemory::resize(ExtendedHandle handle, std::uint32_t kib) {
  Block* block = find(handle);
  if (block == nullptr) return DosStatus{dos_error::InvalidBlock};
  // The block's own size counts as available because it is given up: with 100 KiB free, a 50 KiB
  // block may become 150 KiB.
  if (kib == 0 || kib > free_kib() + block->kib) return DosStatus{dos_error::InsufficientMemory};
  // The old block lives until its content is copied, so a failure here leaves it untouched, but
  // the host has to hold both for a moment.
  Block moved = make_block(kib);
  if (!moved.bytes) return DosStatus{dos_error::InsufficientMemory};
  std::memcpy(moved.bytes.get(), block->bytes.get(), std::min(kib, block->kib) * KibBytes);
  used_kib_ = used_kib_ - block->kib + kib;
  *block = std::move(moved);
  return {};
}

DosStatus ExtendedMemory::release(ExtendedHandle handle) {
  Block* block = find(handle);
  if (block == nullptr) return DosStatus{dos_error::InvalidBlock};
  // Must come before the slot is cleared, which sets kib to 0.
  used_kib_ -= block->kib;
  *block = Block{};
  return {};
}

std::span<std::uint8_t> ExtendedMemory::block(ExtendedHandle handle) const {
  const Block* found = find(handle);
  if (found == nullptr) return {};
  return {found->bytes.get(), found->kib * KibBytes};
}

}  // namespace pc
