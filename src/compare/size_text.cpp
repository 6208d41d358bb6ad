#include "compare/size_text.h"

#include "console/decimal_digits.h"

namespace compare {

std::uint64_t parse_size(std::span<const std::uint8_t> field) {
  std::size_t at = 0;
  while (at < field.size() && field[at] == ' ') ++at;
  std::size_t end = at;
  while (end < field.size() && field[end] != ' ' && field[end] != 0) ++end;
  // From the last character back to the first; the sums wrap silently.
  std::uint64_t value = 0;
  std::uint64_t place = 1;
  for (std::size_t i = end; i > at; --i) {
    const std::uint8_t character = field[i - 1];
    if (character == ',') continue;
    value += static_cast<std::uint8_t>(character - '0') * place;
    place *= 10;
  }
  return value;
}

}  // namespace compare
