#include "scantree/cp437.h"

#include <gtest/gtest.h>

namespace scantree {
namespace {

std::string cp437(std::string_view name) {
  std::string out;
  append_cp437(out, name);
  EXPECT_EQ(out.size(), cp437_length(name));
  return out;
}

TEST(Cp437, WritesEachCharacterAsOneByteOrAQuestionMark) {
  struct Case {
    std::string_view utf8;
    std::string_view written;
  };
  const Case cases[] = {
      {"Annual report.doc", "Annual report.doc"},
      {"caf\xC3\xA9", "caf\x82"},                        // é
      {"\xC3\xBC\xC3\x9F", "\x81\xE1"},                  // ü ß
      {"\xE2\x95\x94\xE2\x95\x90", "\xC9\xCD"},          // box corner and line
      {"\xE2\x8C\x82", "\x7F"},                          // house
      {"\xC2\xA0", "?"},                                 // no-break space is FFh
      {"\xCE\xA9\xCE\xB4\xE2\x88\x9E\xCF\x86", "????"},  // EAh..EDh steer the screen
      {"\xE2\x81\xBF\xC2\xB2\xE2\x96\xA0", "???"},       // FCh..FEh likewise
      {"\xCE\xB1\xCE\xB5", "\xE0\xEE"},                  // alpha and epsilon are plain glyphs
      {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},                // no glyph
      {"\xF0\x9F\x98\x80x", "?x"},                       // four-byte character
      {"a\\b", "a?b"},
      {"a\rb\nc\td", "a?b?c?d"},
      {std::string_view("a\0b", 3), "a?b"},
      {"\x7F", "?"},
      {"\xE2\x98\xBA", "?"},    // smiley: CP437 has it at 01h, a control byte
      {"\xFF\xC3", "??"},       // invalid bytes
      {"\xC0\xAF", "??"},       // overlong
      {"\xED\xA0\x80", "???"},  // surrogate
      {"\xE2\x82", "??"},       // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(cp437(c.utf8), c.written) << c.utf8;
}

TEST(Cp437, NeverWritesALineBreakOrScreenControl) {
  // Every possible byte pair: nothing unsafe gets through.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const char pair[2] = {static_cast<char>(a), static_cast<char>(b)};
      for (unsigned char c : cp437(std::string_view(pair, 2))) {
        ASSERT_GE(c, 0x20);
        ASSERT_NE(c, '\\');
        ASSERT_FALSE((c >= 0xEA && c <= 0xED) || c >= 0xFC) << a << " " << b;
      }
    }
  }
}

}  // namespace
}  // namespace scantree
