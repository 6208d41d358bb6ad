// The code page 437 glyph table: known glyphs, and every byte shows as one printable cell;
// UTF-8 both ways.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <cwctype>
#include <set>

#include "cp437/cp437.h"

namespace {

TEST(Cp437Test, KnownGlyphs) {
  // A few bytes from each region of the table: controls, ASCII, accented letters, line drawing,
  // Greek and the two ends. 00h and 20h both show as a blank, so a glyph does not always lead back
  // to one byte.
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
  };
  for (const auto& c : {
           Case{0x00, U' '},      Case{0x01, U'\u263A'}, Case{0x0A, U'\u25D9'},
           Case{0x10, U'\u25BA'}, Case{0x18, U'\u2191'}, Case{0x19, U'\u2193'},
           Case{0x1A, U'\u2192'}, Case{0x1B, U'\u2190'}, Case{0x1F, U'\u25BC'},
           Case{0x20, U' '},      Case{'A', U'A'},       Case{'~', U'~'},
           Case{0x7F, U'\u2302'}, Case{0x80, U'\u00C7'}, Case{0x9B, U'\u00A2'},
           Case{0xB0, U'\u2591'}, Case{0xB3, U'\u2502'}, Case{0xBA, U'\u2551'},
           Case{0xC4, U'\u2500'}, Case{0xC9, U'\u2554'}, Case{0xCD, U'\u2550'},
           Case{0xBB, U'\u2557'}, Case{0xC8, U'\u255A'}, Case{0xBC, U'\u255D'},
           Case{0xDA, U'\u250C'}, Case{0xD9, U'\u2518'}, Case{0xDB, U'\u2588'},
           Case{0xE1, U'\u00DF'}, Case{0xE3, U'\u03C0'}, Case{0xFE, U'\u25A0'},
           Case{0xFF, U'\u00A0'},
       }) {
    // The cast to int makes a failure print the byte as a hex number; a std::uint8_t would be
    // streamed as a character.
    EXPECT_EQ(cp437::glyph(c.byte), c.glyph) << std::hex << int(c.byte);
  }
}

TEST(Cp437Test, EveryByteIsOnePrintableCellAndHighBytesAreDistinct) {
  // iswprint and wcwidth answer by the LC_CTYPE locale, and the "C" locale is no use for glyphs
  // outside ASCII. Without this locale the checks below mean nothing, hence ASSERT.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  // Only bytes from 80h up are collected: 00h and 20h share the blank, so all 256 could not be
  // distinct.
  std::set<char32_t> high;
  for (int byte = 0; byte < 256; ++byte) {
    const auto glyph = static_cast<wchar_t>(cp437::glyph(static_cast<std::uint8_t>(byte)));
    EXPECT_TRUE(std::iswprint(static_cast<wint_t>(glyph))) << std::hex << byte;
    EXPECT_EQ(wcwidth(glyph), 1) << std::hex << byte;
    if (byte >= 0x80) high.insert(glyph);
  }
  // The set drops duplicates, so 128 entries for the 128 bytes 80h to FFh means no two share a
  // glyph.
  EXPECT_EQ(high.size(), 128u);
  // The locale belongs to the whole process; going back to "C", the one a program starts in, keeps
  // it from reaching later tests.
  std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437Test, HighBytesComeBackFromTheirGlyphs) {
  // The counter is an int because a std::uint8_t would wrap from FFh to 0 and the loop would never
  // end.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const auto glyph = cp437::glyph(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(cp437::high_byte(glyph), byte) << std::hex << byte;
  }
  // The result tests as false for a glyph that no byte from 80h up has, even when a lower byte has
  // it, as 41h has 'A'. U+20AC is not in the code page at all.
  EXPECT_FALSE(cp437::high_byte(U'A'));
  EXPECT_FALSE(cp437::high_byte(U'\u263A'));  // the glyph of 01h, a control byte
  EXPECT_FALSE(cp437::high_byte(U'\u20AC'));
}

TEST(Cp437Test, Utf8Encoding) {
  std::string text;
  // One character for each UTF-8 length, 1, 2, 3 and 4 bytes, appended to the same string: 10
  // bytes in all.
  for (const char32_t c : {U'A', U'\u00E9', U'\u2554', U'\U0001F600'}) cp437::append_utf8(text, c);
  EXPECT_EQ(text, "A\xC3\xA9\xE2\x95\x94\xF0\x9F\x98\x80");
}

TEST(Cp437Test, StrictUtf8Decoding) {
  using cp437::Utf8Status;
  // A valid character's length is the bytes it takes; both failures give 1, even after a good
  // start: E2 95 followed by 'x' is Invalid with length 1, so a caller stepping by length looks at
  // 95h next. Incomplete means the text ended while the sequence could still become valid, as with
  // F0 9F 98.
  struct Case {
    std::string_view text;
    Utf8Status status;
    char32_t code_point;  // when Valid
    std::size_t length;
  };
  // The zero byte needs its length spelled out, since a string_view made from a plain literal
  // stops at the first zero.
  const Case cases[] = {
      {"A", Utf8Status::Valid, U'A', 1},
      {std::string_view("\0", 1), Utf8Status::Valid, 0, 1},
      {"\xC3\xA9x", Utf8Status::Valid, U'\u00E9', 2},
      {"\xE2\x95\x94", Utf8Status::Valid, U'\u2554', 3},
      {"\xF0\x9F\x98\x80", Utf8Status::Valid, U'\U0001F600', 4},
      {"\xF4\x8F\xBF\xBF", Utf8Status::Valid, U'\U0010FFFF', 4},
      {"\xEF\xBF\xBF", Utf8Status::Valid, U'\uFFFF', 3},
      {"\xC3", Utf8Status::Incomplete, 0, 1},
      {"\xF0\x9F\x98", Utf8Status::Incomplete, 0, 1},
      {"\x80", Utf8Status::Invalid, 0, 1},              // a continuation byte first
      {"\xC0\xAF", Utf8Status::Invalid, 0, 1},          // overlong
      {"\xC1\xBF", Utf8Status::Invalid, 0, 1},          // overlong
      {"\xE0\x80\xAF", Utf8Status::Invalid, 0, 1},      // overlong
      {"\xF0\x80", Utf8Status::Invalid, 0, 1},          // overlong, known at its second byte
      {"\xED\xA0\x80", Utf8Status::Invalid, 0, 1},      // surrogate
      {"\xF4\x90\x80\x80", Utf8Status::Invalid, 0, 1},  // above 10FFFFh
      {"\xF5\x80\x80\x80", Utf8Status::Invalid, 0, 1},
      {"\xFF", Utf8Status::Invalid, 0, 1},
      {"\xC3x", Utf8Status::Invalid, 0, 1},  // broken by a plain byte
      {"\xE2\x95", Utf8Status::Incomplete, 0, 1},
      {"\xE2\x95x", Utf8Status::Invalid, 0, 1},
  };
  for (const Case& c : cases) {
    const cp437::Utf8Char decoded = cp437::decode_utf8(c.text);
    EXPECT_EQ(decoded.status, c.status) << c.text;
    EXPECT_EQ(decoded.length, c.length) << c.text;
    // The code point counts only for a valid character; the 0 in the other rows is not compared.
    if (c.status == Utf8Status::Valid) {
      EXPECT_EQ(decoded.code_point, c.code_point) << c.text;
    }
  }
}

}  // namespace
