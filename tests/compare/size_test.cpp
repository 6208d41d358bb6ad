#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/size_text.h"

namespace {

std::uint64_t parse(const std::string& field) {
  const std::vector<std::uint8_t> bytes(field.begin(), field.end());
  return compare::parse_size(bytes);
}

TEST(ParseSize, Fields) {
  EXPECT_EQ(parse("        54,645 05-31-94"), 54645u);
  EXPECT_EQ(parse("         54645 05-31-94"), 54645u);       // without commas
  EXPECT_EQ(parse(" 5,368,709,120 01-01-20"), 5368709120u);  // over 4 GiB
  EXPECT_EQ(parse(" 18,446,744,073,709,551,615 x"), UINT64_MAX);
  EXPECT_EQ(parse("             0 01-01-20"), 0u);
  EXPECT_EQ(parse("            12"), 12u);            // the line ends with the number
  EXPECT_EQ(parse(std::string(" 77\0 99", 7)), 77u);  // a zero byte ends the field
  EXPECT_EQ(parse("              "), 0u);
  // Other bytes count by their distance from '0', modulo 256.
  EXPECT_EQ(parse(" 1A"), 10u + ('A' - '0'));
  EXPECT_EQ(parse(" /"), 255u);
}

}  // namespace
