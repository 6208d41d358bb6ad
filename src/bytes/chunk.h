// Sixteen bytes looked at together: one load, then a bit for each byte that equals a value.
// With SSE2 (every x86-64) a chunk is one vector register; elsewhere two 64-bit words stand in
// for it, with the same answers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace bytes {

inline constexpr std::size_t ChunkBytes = 16;

// Bit i stands for byte i of a chunk.
using ChunkMask = std::uint32_t;

// The high bit of every byte of `word` that is zero, and no other bit.
inline std::uint64_t zero_bytes(std::uint64_t word) {
  constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;
  return ~(((word & Low7) + Low7) | word | Low7);
}

// Eight bytes as one word, the first byte in the lowest bits on any machine.
inline std::uint64_t load_word(const std::uint8_t* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

namespace detail {

// The high bits of a zero_bytes answer gathered into the low eight bits, byte 0 first.
inline ChunkMask gather_high_bits(std::uint64_t high_bits) {
  return static_cast<ChunkMask>(((high_bits >> 7) * 0x0102040810204080ULL) >> 56);
}

// The portable form, on any machine; the vector form must give the same answers.
class WordChunk {
 public:
  explicit WordChunk(const std::uint8_t* at) : low_(load_word(at)), high_(load_word(at + 8)) {}
  void store(std::uint8_t* to) const {
    store_word(to, low_);
    store_word(to + 8, high_);
  }
  ChunkMask equal(std::uint8_t value) const { return equal_either(value, value); }
  ChunkMask equal_either(std::uint8_t one, std::uint8_t other) const {
    const std::uint64_t a = 0x0101010101010101ULL * one;
    const std::uint64_t b = 0x0101010101010101ULL * other;
    return gather_high_bits(zero_bytes(low_ ^ a) | zero_bytes(low_ ^ b)) |
           gather_high_bits(zero_bytes(high_ ^ a) | zero_bytes(high_ ^ b)) << 8;
  }
  bool operator==(const WordChunk& other) const {
    return low_ == other.low_ && high_ == other.high_;
  }
  ChunkMask at_most(std::uint8_t value) const {
    return gather_high_bits(at_most_bytes(low_, value)) |
           gather_high_bits(at_most_bytes(high_, value)) << 8;
  }

 private:
  static void store_word(std::uint8_t* to, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    std::memcpy(to, &word, sizeof word);
  }

  // The high bit of every byte of `word` that is at most `value` (below 80h): a byte below
  // 80h plus 7Fh - value carries into its high bit when it is more, and no byte carries into
  // the next.
  static std::uint64_t at_most_bytes(std::uint64_t word, std::uint8_t value) {
    constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t room = 0x0101010101010101ULL * static_cast<std::uint8_t>(0x7F - value);
    return ~(((word & Low7) + room) | word | Low7);
  }

  std::uint64_t low_;
  std::uint64_t high_;
};

#if defined(__SSE2__)
class VectorChunk {
 public:
  explicit VectorChunk(const std::uint8_t* at)
      : bytes_(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))) {}
  void store(std::uint8_t* to) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes_); }
  ChunkMask equal(std::uint8_t value) const {
    return static_cast<ChunkMask>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(bytes_, _mm_set1_epi8(static_cast<char>(value)))));
  }
  bool operator==(const VectorChunk& other) const {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bytes_, other.bytes_)) == 0xFFFF;
  }
  ChunkMask at_most(std::uint8_t value) const {
    const __m128i least = _mm_min_epu8(bytes_, _mm_set1_epi8(static_cast<char>(value)));
    return static_cast<ChunkMask>(_mm_movemask_epi8(_mm_cmpeq_epi8(least, bytes_)));
  }
  ChunkMask equal_either(std::uint8_t one, std::uint8_t other) const {
    const __m128i a = _mm_cmpeq_epi8(bytes_, _mm_set1_epi8(static_cast<char>(one)));
    const __m128i b = _mm_cmpeq_epi8(bytes_, _mm_set1_epi8(static_cast<char>(other)));
    return static_cast<ChunkMask>(_mm_movemask_epi8(_mm_or_si128(a, b)));
  }

 private:
  __m128i bytes_;
};
#endif

}  // namespace detail

// The bits set in a chunk's mask, in a few instructions: std::popcount is a library call where
// the build does not assume a processor that counts bits.
inline int count_bits(ChunkMask mask) {
  mask = mask - ((mask >> 1) & 0x55555555U);
  mask = (mask & 0x33333333U) + ((mask >> 2) & 0x33333333U);
  return static_cast<int>((((mask + (mask >> 4)) & 0x0F0F0F0FU) * 0x01010101U) >> 24);
}

#if defined(__SSE2__)
using Chunk = detail::VectorChunk;
#else
using Chunk = detail::WordChunk;
#endif

}  // namespace bytes
