// Sizes as text: read from the size column of a line (bytes::grouped_number writes them).
//
// Sizes are unsigned 64-bit numbers: files over 4 GiB are common, and a narrower number
// would wrap and print a wrong difference.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "bytes/chunk.h"

namespace compare {

// The size that begins at `field`: blanks are passed over, then the characters up to the
// next blank, zero byte or the end of the span make the number; commas are left out and
// every other byte counts (byte - '0') mod 256 times its place value. Inline: it runs for
// nearly every line read.
inline std::uint64_t parse_size(std::span<const std::uint8_t> field) {
  const std::uint8_t* text = field.data();
  const std::size_t size = field.size();
  // The blanks before the number, eight at a time where the field reaches so far.
  constexpr std::uint64_t Blanks = 0x2020202020202020ULL;
  constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
  std::size_t at = 0;
  bool started = false;
  for (; !started && at + sizeof(std::uint64_t) <= size; at += sizeof(std::uint64_t)) {
    const std::uint64_t others =
        ~bytes::zero_bytes(bytes::load_word(text + at) ^ Blanks) & HighBits;
    if (others == 0) continue;
    at += static_cast<std::size_t>(std::countr_zero(others) / 8);
    started = true;
    break;
  }
  while (!started && at < size && text[at] == ' ') ++at;
  // From the first character on, each one times ten of the value so far: the same sum of
  // every character times its place value; the sums wrap silently.
  std::uint64_t value = 0;
  for (; at < size; ++at) {
    const std::uint8_t character = text[at];
    if (character == ' ' || character == 0) break;
    const std::uint64_t next = value * 10 + static_cast<std::uint8_t>(character - '0');
    value = character == ',' ? value : next;
  }
  return value;
}

}  // namespace compare
