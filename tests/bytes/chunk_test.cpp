// A chunk's masks name exactly the bytes equal to the value, or at most the value, and two
// chunks are equal when all their bytes are, in both forms of a chunk.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <random>

#include "bytes/chunk.h"

namespace {

template <class Chunk>
void expect_masks_of_random_chunks() {
  std::mt19937 random(1622);
  // Bytes drawn from a few values, so that every mask has many bits, with the high values
  // whose top bit the word form must not mistake.
  constexpr std::array<std::uint8_t, 8> Values{0x00, 0x0A, 0x0D, 0x0E, 0x20, 0x7F, 0x80, 0xFF};
  for (int round = 0; round < 2000; ++round) {
    std::array<std::uint8_t, bytes::ChunkBytes + 3> memory{};
    for (std::uint8_t& byte : memory) byte = Values[random() % Values.size()];
    const std::size_t offset = random() % 4;  // unaligned too
    const Chunk chunk(memory.data() + offset);
    for (const std::uint8_t value : Values) {
      bytes::ChunkMask expected = 0;
      for (std::size_t i = 0; i < bytes::ChunkBytes; ++i) {
        if (memory[offset + i] == value) expected |= bytes::ChunkMask{1} << i;
      }
      ASSERT_EQ(chunk.equal(value), expected) << "value " << int{value} << " round " << round;
      ASSERT_EQ(bytes::count_bits(expected), std::popcount(expected));
      for (const std::uint8_t other : Values) {
        ASSERT_EQ(chunk.equal_either(value, other), expected | chunk.equal(other));
      }
      if (value >= 0x80) continue;
      bytes::ChunkMask at_most = 0;
      for (std::size_t i = 0; i < bytes::ChunkBytes; ++i) {
        if (memory[offset + i] <= value) at_most |= bytes::ChunkMask{1} << i;
      }
      ASSERT_EQ(chunk.at_most(value), at_most) << "value " << int{value} << " round " << round;
    }
    std::array<std::uint8_t, bytes::ChunkBytes> stored{};
    chunk.store(stored.data());
    EXPECT_TRUE(std::equal(stored.begin(), stored.end(), memory.begin() + offset));
    EXPECT_TRUE(Chunk(stored.data()) == chunk);
    stored[random() % stored.size()] ^= 0x80;
    EXPECT_FALSE(Chunk(stored.data()) == chunk) << "one byte differs, round " << round;
  }
}

TEST(Chunk, WordFormMarksTheEqualBytes) {
  expect_masks_of_random_chunks<bytes::detail::WordChunk>();
}

TEST(Chunk, FormInUseMarksTheEqualBytes) {
  expect_masks_of_random_chunks<bytes::Chunk>();
}

TEST(Chunk, ZeroBytesMarksOnlyZeroBytes) {
  // Borrows of a plain subtraction would mark the 01h above a zero byte.
  EXPECT_EQ(bytes::zero_bytes(0x0100'0000'0000'0100ULL), 0x0080'8080'8080'0080ULL);
  EXPECT_EQ(bytes::zero_bytes(0x8080'8080'8080'8080ULL), 0u);
}

}  // namespace
