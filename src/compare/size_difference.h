// The size difference printed behind a changed file line, and the number helpers it uses.
//
// Sizes are unsigned 64-bit numbers: files over 4 GiB are common, and a narrower number
// would wrap and print a wrong difference.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace shell {
struct Driftdet;
}
namespace console {
class Console;
}

namespace compare {

// The size column begins here: the blank that ends the key.
inline constexpr std::size_t SizeColumn = 12;
// The size is read from a copy of this many bytes of the matched table line.
inline constexpr std::size_t LineCopyBytes = 30;

// The size that begins at `field`: blanks are passed over, then the characters up to the
// next blank, zero byte or the end of the span make the number; commas are left out and
// every other byte counts (byte - '0') mod 256 times its place value.
std::uint64_t parse_size(std::span<const std::uint8_t> field);

// The value's decimal digits with a comma between groups of three, zero-terminated.
struct GroupedNumber {
  std::array<std::uint8_t, 27> text{};  // 20 digits, 6 commas, the zero
};
GroupedNumber grouped_number(std::uint64_t value);

// Prints the grouped value with put_char in the current colour.
void print_grouped_number(console::Console& console, std::uint64_t value);

// After a changed line printed in light magenta: a blank, then in light grey the absolute
// difference of the scanned line's size and the size of the table line at MatchedLine, and
// " bytes dif.". Leaves the TextAttribute at 07h.
void print_size_difference(shell::Driftdet& dd);

}  // namespace compare
