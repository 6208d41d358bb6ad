/*
 * Turns a number into ASCII digits, collected lowest first by division and then reversed.
 */
#include "console/decimal_digits.h"

namespace console {

DecimalDigits decimal_digits(std::uint64_t value) {
  DecimalDigits number;
  std::array<std::uint8_t, 20> reversed{};
  // Testing after the body gives 0 its one digit.
  do {
    reversed[number.count++] = static_cast<std::uint8_t>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (std::size_t i = 0; i < number.count; ++i) {
    number.digits[i] = reversed[number.count - 1 - i];
  }
  return number;
}

}  // namespace console
