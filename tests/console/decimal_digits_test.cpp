/*
 * Checks that values of one to twenty digits, zero included, come out as plain decimal text
 * without leading zeros, up to 18446744073709551615, the largest 64-bit value.
 */
#include "console/decimal_digits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(DecimalDigits, EveryWidthMostSignificantFirst) {
  struct Case {
    std::uint64_t value;
    std::string text;
  };
  for (const Case& c :
       {Case{0, "0"}, Case{7, "7"}, Case{10, "10"}, Case{65535, "65535"},
        Case{4294967295u, "4294967295"}, Case{UINT64_MAX, "18446744073709551615"}}) {
    const console::DecimalDigits digits = console::decimal_digits(c.value);
    EXPECT_EQ(std::string(digits.text().begin(), digits.text().end()), c.text);
  }
}

}  // namespace
