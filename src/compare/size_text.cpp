#include "compare/size_text.h"

#include "console/decimal_digits.h"

namespace compare {

std::uint64_t parse_size(std::span<const std::uint8_t> field) {
  std::size_t at = 0;
  while (at < field.size() && field[at] == ' ') ++at;
  // From the first character on, each one times ten of the value so far: the same sum of
  // every character times its place value; the sums wrap silently.
  std::uint64_t value = 0;
  for (; at < field.size() && field[at] != ' ' && field[at] != 0; ++at) {
    const std::uint8_t character = field[at];
    if (character == ',') continue;
    value = value * 10 + static_cast<std::uint8_t>(character - '0');
  }
  return value;
}

}  // namespace compare
