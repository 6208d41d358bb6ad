// Numbers as listings and reports print them: decimal digits with a comma between groups of
// three. Made without allocating, as result lines print them one after another.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace bytes {

struct GroupedNumber {
  std::array<std::uint8_t, 27> text{};  // 20 digits, 6 commas, the zero
  std::uint8_t size = 0;                // without the zero
  std::string_view view() const { return {reinterpret_cast<const char*>(text.data()), size}; }
};

GroupedNumber grouped_number(std::uint64_t value);

}  // namespace bytes
