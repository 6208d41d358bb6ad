// The code page 437 glyph table: known glyphs, and every byte shows as one printable cell.
#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <cwctype>
#include <set>

#include "terminal/cp437.h"

namespace {

TEST(Cp437Test, KnownGlyphs) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
  };
  // Bytes below 20h are shown as glyphs and not obeyed as controls: 0Ah is a circle in a block,
  // not a line feed. 00h looks like a blank.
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
    EXPECT_EQ(terminal::cp437_glyph(c.byte), c.glyph) << std::hex << int(c.byte);
  }
}

TEST(Cp437Test, EveryByteIsOnePrintableCellAndHighBytesAreDistinct) {
  // iswprint and wcwidth depend on the locale, and the plain C locale does not cover these glyphs.
  // The test puts "C" back at its end, so later tests do not run under UTF-8.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  std::set<char32_t> high;
  for (int byte = 0; byte < 256; ++byte) {
    const auto glyph = static_cast<wchar_t>(terminal::cp437_glyph(static_cast<std::uint8_t>(byte)));
    EXPECT_TRUE(std::iswprint(static_cast<wint_t>(glyph))) << std::hex << byte;
    EXPECT_EQ(wcwidth(glyph), 1) << std::hex << byte;
    // Only the upper half has to be distinct: 00h and 20h both give a space. Distinct glyphs are
    // what lets cp437_high_byte find its way back.
    if (byte >= 0x80) high.insert(glyph);
  }
  EXPECT_EQ(high.size(), 128u);
  std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437Test, HighBytesComeBackFromTheirGlyphs) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const auto glyph = terminal::cp437_glyph(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(terminal::cp437_high_byte(glyph), byte) << std::hex << byte;
  }
  // None of these three belongs to a high byte: 'A' is plain ASCII, and the euro sign is not in
  // code page 437.
  EXPECT_FALSE(terminal::cp437_high_byte(U'A'));
  EXPECT_FALSE(terminal::cp437_high_byte(U'\u263A'));  // the glyph of 01h, a control byte
  EXPECT_FALSE(terminal::cp437_high_byte(U'\u20AC'));
}

TEST(Cp437Test, Utf8Encoding) {
  std::string text;
  // One character for each UTF-8 length from one to four bytes. E9h, for example, splits into the
  // bits 00011 and 101001, which gives C3h and A9h.
  for (const char32_t c : {U'A', U'\u00E9', U'\u2554', U'\U0001F600'})
    terminal::append_utf8(text, c);
  EXPECT_EQ(text, "A\xC3\xA9\xE2\x95\x94\xF0\x9F\x98\x80");
}

}  // namespace
