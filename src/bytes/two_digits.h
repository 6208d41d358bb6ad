// The two-digit fields of dates and times, as listings and the outputs write them.
#pragma once

namespace bytes {

// Writes the last two decimal digits of `value` (not negative) at `at`.
inline void put_two_digits(char* at, int value) {
  at[0] = static_cast<char>('0' + value / 10 % 10);
  at[1] = static_cast<char>('0' + value % 10);
}

}  // namespace bytes
