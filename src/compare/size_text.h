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

namespace detail {

// The bytes whose bits are set in `bits`, as bytes of all ones: byte i for bit i.
inline std::uint64_t bytes_of_bits(std::uint32_t bits) {
  const std::uint64_t picked = (bits & 0xFFu) * 0x0101010101010101ULL & 0x8040201008040201ULL;
  return ((picked + 0x7F7F7F7F7F7F7F7FULL) >> 7 & 0x0101010101010101ULL) * 0xFF;
}

// Eight bytes "0abc0def" (digit values, the first byte lowest, zero where a comma stood) as
// the number abcdef: pairs, then groups of three, then the two groups.
inline std::uint64_t two_groups(std::uint64_t word) {
  const std::uint64_t pairs =
      (word & 0x00FF00FF00FF00FFULL) * 10 + (word >> 8 & 0x00FF00FF00FF00FFULL);
  const std::uint64_t groups =
      (pairs & 0x0000FFFF0000FFFFULL) * 100 + (pairs >> 16 & 0x0000FFFF0000FFFFULL);
  return (groups & 0xFFFFFFFFULL) * 1000 + (groups >> 32);
}

// The usual size, grouped by threes ("     1,311,528"), read from sixteen bytes at once with
// no test for each character: its first character and its end found by masks, its commas
// checked to stand every four columns from its end, its digits then moved so that the last
// one is the sixteenth byte, where each group has its place. Nothing when the field is any
// other (the general reading then takes it): NotGrouped, which no size of at most fifteen
// characters reaches. A plain number and not an optional: the compiler returned the optional
// through memory, whose byte flag read back as a word stalled every call.
inline constexpr std::uint64_t NotGrouped = ~std::uint64_t{0};
inline std::uint64_t grouped_size(const std::uint8_t* text) {
  const bytes::Chunk chunk(text);
  const std::uint32_t blanks = chunk.equal(' ');
  const std::uint32_t not_blank = ~blanks & 0xFFFFu;
  if (not_blank == 0) return NotGrouped;
  const int start = std::countr_zero(not_blank);
  const std::uint32_t ends = (blanks | chunk.equal(0)) & (0xFFFFu << start);
  if (ends == 0) return NotGrouped;
  const int stop = std::countr_zero(ends);
  if (stop == start) return 0;
  const std::uint32_t number = (1u << stop) - (1u << start);
  // Commas four, eight and twelve columns before the end.
  const std::uint32_t end_bit = 1u << stop;
  const std::uint32_t commas = (end_bit >> 4 | end_bit >> 8 | end_bit >> 12) & number;
  const std::uint32_t digits = chunk.at_most('9') & ~chunk.at_most('0' - 1) & number;
  if ((chunk.equal(',') & number) != commas || digits != (number & ~commas)) return NotGrouped;
  constexpr std::uint64_t Zeros = 0x3030303030303030ULL;
  std::uint64_t low = (bytes::load_word(text) ^ Zeros) & bytes_of_bits(digits);
  std::uint64_t high = (bytes::load_word(text + 8) ^ Zeros) & bytes_of_bits(digits >> 8);
  // The sixteen bytes moved up by 16 - stop bytes (1 to 15).
  const unsigned shift = 8 * static_cast<unsigned>(16 - stop);
  if (shift >= 64) {
    high = low << (shift - 64);
    low = 0;
  } else {
    high = high << shift | low >> (64 - shift);
    low <<= shift;
  }
  return two_groups(low) * 1'000'000 + two_groups(high);
}

}  // namespace detail

// The size that begins at `field`: blanks are passed over, then the characters up to the
// next blank, zero byte or the end of the span make the number; commas are left out and
// every other byte counts (byte - '0') mod 256 times its place value. Inline: it runs for
// nearly every line read.
inline std::uint64_t parse_size(std::span<const std::uint8_t> field) {
  const std::uint8_t* text = field.data();
  const std::size_t size = field.size();
  if (size >= bytes::ChunkBytes) {
    if (const std::uint64_t grouped = detail::grouped_size(text); grouped != detail::NotGrouped) {
      return grouped;
    }
  }
  std::size_t at = 0;
  while (at < size && text[at] == ' ') ++at;
  // From the first character on, each one times ten of the value so far: the same sum of
  // every character times its place value; the sums wrap silently.
  std::uint64_t value = 0;
  for (; at < size && text[at] != ' ' && text[at] != 0; ++at) {
    const std::uint8_t character = text[at];
    if (character == ',') continue;
    value = value * 10 + static_cast<std::uint8_t>(character - '0');
  }
  return value;
}

}  // namespace compare
