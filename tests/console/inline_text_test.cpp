/*
 * Checks the bytes that the _text literal yields: names and hexadecimal values in braces become
 * their codes, and other text passes through.
 */
#include <gtest/gtest.h>

#include <vector>

#include "console/inline_text.h"

namespace {
using namespace console::literals;

std::vector<int> bytes(console::InlineText text) {
  return {text.begin(), text.end()};
}

TEST(InlineTextLiteral, BraceTokensBecomeTheirBytes) {
  // An attribute token gives two bytes, 0xFF and the value; its hex digits may be in either case.
  EXPECT_EQ(bytes("{A0F}C{A0a}r"_text), (std::vector<int>{0xFF, 0x0F, 'C', 0xFF, 0x0A, 'r'}));
  EXPECT_EQ(bytes("{CLS}{HOME}{NL}{DOWN}{UP}{LEFT}{RIGHT}{KEEP}"_text),
            (std::vector<int>{0xFE, 0xFD, 0x0D, 0xEC, 0xED, 0xEA, 0xEB, 0xFC}));
  // The token {0A} ends at the first closing brace, so the second is plain text.
  EXPECT_EQ(bytes("{B3}{60}{0A}}"_text), (std::vector<int>{0xB3, 0x60, 0x0A, '}'}));
  EXPECT_EQ(bytes("{A00} \"x\""_text), (std::vector<int>{0xFF, 0x00, ' ', '"', 'x', '"'}));
  EXPECT_EQ(bytes(""_text), std::vector<int>{});
}

TEST(InlineTextLiteral, AdjacentLiteralsJoin) {
  EXPECT_EQ(bytes("{A0F}C"
                  "{A0A}reate"_text),
            (std::vector<int>{0xFF, 0x0F, 'C', 0xFF, 0x0A, 'r', 'e', 'a', 't', 'e'}));
}

}  // namespace
