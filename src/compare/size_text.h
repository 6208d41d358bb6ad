// Sizes as text: read from the size column of a line, and written with commas between groups.
//
// Sizes are unsigned 64-bit numbers: files over 4 GiB are common, and a narrower number
// would wrap and print a wrong difference.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace compare {

// The size that begins at `field`: blanks are passed over, then the characters up to the
// next blank, zero byte or the end of the span make the number; commas are left out and
// every other byte counts (byte - '0') mod 256 times its place value.
std::uint64_t parse_size(std::span<const std::uint8_t> field);

// The value's decimal digits with a comma between groups of three, zero-terminated.
struct GroupedNumber {
  std::array<std::uint8_t, 27> text{};  // 20 digits, 6 commas, the zero
};
GroupedNumber grouped_number(std::uint64_t value);

}  // namespace compare
