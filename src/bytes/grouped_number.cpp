#include "bytes/grouped_number.h"

namespace bytes {

GroupedNumber grouped_number(std::uint64_t value) {
  // The length first, so that each digit goes straight to its place, the last one first.
  std::size_t digits = 1;
  for (std::uint64_t rest = value / 10; rest != 0; rest /= 10) ++digits;
  GroupedNumber number;
  std::size_t at = digits + (digits - 1) / 3;
  number.size = static_cast<std::uint8_t>(at);
  int in_group = 0;
  do {
    if (in_group == 3) {
      number.text[--at] = ',';
      in_group = 0;
    }
    number.text[--at] = static_cast<std::uint8_t>('0' + value % 10);
    value /= 10;
    ++in_group;
  } while (value != 0);
  return number;
}

}  // namespace bytes
