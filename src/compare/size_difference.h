// The size difference printed behind a changed file line.
#pragma once

#include <cstdint>
#include <span>

#include "bytes/grouped_number.h"

namespace data_area {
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

// The sizes of a changed file: the scanned line's, and that of the table line at MatchedLine.
struct ChangedSizes {
  std::uint64_t scanned = 0;
  std::uint64_t table = 0;
};
ChangedSizes changed_sizes(const data_area::Driftdet& dd);

// The absolute difference of the two sizes, grouped by threes.
bytes::GroupedNumber size_difference_text(const ChangedSizes& sizes);

// After a changed line printed in light magenta: a blank, then in light grey the digits of the
// difference (size_difference_text), and " bytes dif.". Leaves the TextAttribute at 07h.
void print_size_difference(console::Console& console, std::span<const std::uint8_t> digits);

}  // namespace compare
