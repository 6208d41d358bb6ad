// Short byte strings compared and copied inline, sixteen bytes at a time: the walks of
// snapshots and the loading of lines do this for nearly every line, most of them under a
// hundred bytes, where a call to memcmp or memcpy costs more than the work. same_bytes and
// copy_bytes read and write nothing outside the strings (their last sixteen bytes may overlap
// the ones before them); copy_chunks is for buffers with room behind the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "bytes/chunk.h"

namespace bytes {

inline bool same_bytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  if (n < ChunkBytes) return n == 0 || std::memcmp(a, b, n) == 0;
  for (std::size_t at = 0; at + ChunkBytes < n; at += ChunkBytes) {
    if (!(Chunk(a + at) == Chunk(b + at))) return false;
  }
  return Chunk(a + n - ChunkBytes) == Chunk(b + n - ChunkBytes);
}

inline bool same_bytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return a.size() == b.size() && same_bytes(a.data(), b.data(), a.size());
}

inline void copy_bytes(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  if (n < ChunkBytes) {
    if (n != 0) std::memcpy(to, from, n);
    return;
  }
  for (std::size_t at = 0; at + ChunkBytes < n; at += ChunkBytes) Chunk(from + at).store(to + at);
  Chunk(from + n - ChunkBytes).store(to + n - ChunkBytes);
}

// Copies `count` bytes sixteen at a time: up to fifteen bytes behind them are read and written
// as well, which the caller overwrites or leaves past the end of what it keeps.
inline void copy_chunks(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
  for (std::size_t at = 0; at < count; at += ChunkBytes) Chunk(from + at).store(to + at);
}

}  // namespace bytes
