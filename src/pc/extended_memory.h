// Extended memory of the virtual PC: memory beyond the 640 KiB of conventional memory, handed
// out in blocks by handle as an extended-memory driver does. A block can be resized, keeping
// its content. The pool has a limit of its own, and the host may run out before it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pc/dos_result.h"

namespace pc {

using ExtendedHandle = std::uint16_t;  // 0 is no block

class ExtendedMemory {
 public:
  explicit ExtendedMemory(std::uint32_t limit_kib) : limit_kib_(limit_kib) {}

  // A new block of `kib` KiB; its content is undefined.
  DosResult<ExtendedHandle> allocate(std::uint32_t kib);
  // The block gets `kib` KiB; its content is kept up to the smaller of the two sizes. The
  // block may move: take its bytes again afterwards. A block that cannot grow stays as it was.
  DosStatus resize(ExtendedHandle handle, std::uint32_t kib);
  // Gives the block back; a handle that holds no block is refused.
  DosStatus release(ExtendedHandle handle);
  // The block's bytes; empty for a handle that holds no block.
  std::span<std::uint8_t> block(ExtendedHandle handle) const;

  std::uint32_t free_kib() const { return limit_kib_ - used_kib_; }

 private:
  struct Block {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::uint32_t kib = 0;
  };
  // The block of a handle, or nullptr when it holds none.
  Block* find(ExtendedHandle handle);
  const Block* find(ExtendedHandle handle) const;
  // A block of `kib` KiB from the host, or an empty one when the host has no memory left.
  static Block make_block(std::uint32_t kib);

  std::uint32_t limit_kib_;
  std::uint32_t used_kib_ = 0;
  std::vector<Block> blocks_;  // handle h is blocks_[h - 1]; a released one has no bytes
};

}  // namespace pc
