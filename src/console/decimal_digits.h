// The decimal digits of a number, as the screen writer and the result pages print them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace console {

struct DecimalDigits {
  std::array<std::uint8_t, 20> digits{};  // room for the largest 64-bit number
  std::size_t count = 0;
  // Most significant first, no leading zeros; "0" for zero.
  std::span<const std::uint8_t> text() const { return std::span(digits).first(count); }
};

DecimalDigits decimal_digits(std::uint64_t value);

}  // namespace console
