#include "bytes/grouped_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The text, and the zero behind it that screen printing stops at.
TEST(GroupedNumber, Texts) {
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {4294967295u, "4,294,967,295"},
      {4294967296u, "4,294,967,296"},
      {UINT64_MAX, "18,446,744,073,709,551,615"},
  };
  for (const auto& [value, text] : cases) {
    const bytes::GroupedNumber number = bytes::grouped_number(value);
    EXPECT_EQ(number.view(), text);
    EXPECT_EQ(number.text[number.size], 0) << text;
  }
}

}  // namespace
