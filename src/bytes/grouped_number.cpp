#include "bytes/grouped_number.h"

#include <algorithm>

namespace bytes {

GroupedNumber grouped_number(std::uint64_t value) {
  // Written backwards from the end of a scratch copy, then moved to the front.
  std::array<std::uint8_t, 26> backwards{};
  std::size_t at = backwards.size();
  int digits = 0;
  do {
    if (digits > 0 && digits % 3 == 0) backwards[--at] = ',';
    backwards[--at] = static_cast<std::uint8_t>('0' + value % 10);
    value /= 10;
    ++digits;
  } while (value != 0);
  GroupedNumber number;
  number.size = static_cast<std::uint8_t>(backwards.size() - at);
  std::copy(backwards.begin() + static_cast<std::ptrdiff_t>(at), backwards.end(),
            number.text.begin());
  return number;
}

}  // namespace bytes
