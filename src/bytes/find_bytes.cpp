/*
 * Tests sixteen start positions at once, one mask for the needle's first byte and one for its
 * probe byte, and compares the whole needle only where both agree. Start positions that the chunk
 * loads cannot cover are finished one by one.
 */
#include "bytes/find_bytes.h"

#include <bit>
#include <cstring>

#include "bytes/chunk.h"

namespace bytes {

std::size_t find_bytes(std::span<const std::uint8_t> haystack, std::span<const std::uint8_t> needle,
                       std::size_t probe) {
  const std::size_t size = haystack.size();
  const std::size_t length = needle.size();
  if (length == 0 || length > size) return NotFound;
  const std::uint8_t* const at = haystack.data();
  const std::uint8_t first = needle[0];
  const std::uint8_t probed = needle[probe];
  const std::size_t last = size - length;  // the last start position
  std::size_t p = 0;
  // The probe load reaches farther, so its end bounds both loads.
  for (; p + probe + ChunkBytes <= size && p <= last; p += ChunkBytes) {
    ChunkMask candidates = Chunk(at + p).equal(first) & Chunk(at + p + probe).equal(probed);
    for (; candidates != 0; candidates &= candidates - 1) {
      const std::size_t start = p + static_cast<std::size_t>(std::countr_zero(candidates));
      // Candidates come in rising order, so every later one would overrun the haystack too.
      if (start > last) return NotFound;
      if (std::memcmp(at + start, needle.data(), length) == 0) return start;
    }
  }
  for (; p <= last; ++p) {
    if (at[p] == first && std::memcmp(at + p, needle.data(), length) == 0) return p;
  }
  return NotFound;
}

}  // namespace bytes
