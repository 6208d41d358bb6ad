#include <gtest/gtest.h>

#include <random>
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

// The field's definition read plainly, character by character.
std::uint64_t plain_size(const std::vector<std::uint8_t>& field) {
  std::size_t at = 0;
  while (at < field.size() && field[at] == ' ') ++at;
  std::uint64_t value = 0;
  for (; at < field.size() && field[at] != ' ' && field[at] != 0; ++at) {
    if (field[at] != ',') value = value * 10 + static_cast<std::uint8_t>(field[at] - '0');
  }
  return value;
}

// The blanks before a size are passed over eight at a time; every field reads as its
// definition says, grouped or not, commas where they belong or not, short or long.
TEST(ParseSize, EveryFieldAsItsDefinitionSays) {
  std::mt19937 random(25);
  constexpr char Drawn[] = "  0123456789,,,\0A\xFF/:";
  const std::string characters(Drawn, sizeof Drawn - 1);
  for (int round = 0; round < 200000; ++round) {
    std::vector<std::uint8_t> field(random() % 24);
    const std::size_t blanks = random() % (field.size() + 1);
    for (std::size_t i = 0; i < field.size(); ++i) {
      field[i] =
          i < blanks ? ' ' : static_cast<std::uint8_t>(characters[random() % characters.size()]);
    }
    if (random() % 2 == 0) {
      // A grouped number right-aligned, as listings have them, with a stray byte now and then.
      const std::string number = std::to_string(random() % 100000000000ULL);
      std::string grouped;
      for (std::size_t i = 0; i < number.size(); ++i) {
        if (i > 0 && (number.size() - i) % 3 == 0) grouped += ',';
        grouped += number[i];
      }
      if (random() % 8 == 0)
        grouped[random() % grouped.size()] = characters[random() % characters.size()];
      const std::size_t width = 13 + random() % 4;
      std::string text = std::string(width > grouped.size() ? width - grouped.size() : 0, ' ') +
                         grouped + " 07-23-98";
      field.assign(text.begin(), text.end());
    }
    ASSERT_EQ(compare::parse_size(field), plain_size(field))
        << std::string(field.begin(), field.end());
  }
}

}  // namespace
