// Listing text to UTF-8: code page 437, control bytes, and scantree's {U+XXXX} forms, with
// every malformed form taken as the bytes it is.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cp437/listing_text.h"

namespace {

// Each char is converted to std::uint8_t, so one that is negative as a signed char becomes its
// value from 80h to FFh. Zeros are kept, as the view carries its own length.
std::vector<std::uint8_t> bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

std::string decode(std::string_view text) {
  return cp437::listing_text_to_utf8(bytes(text));
}

TEST(ListingTextTest, DecodesCodePageControlsAndEscapes) {
  struct Case {
    std::string_view listing;
    std::string_view utf8;
  };
  using namespace std::string_view_literals;
  // The form takes four to six upper-case hex digits. {U+DC80} to {U+DCFF} stand for raw bytes:
  // the low byte goes out as it is, DC80 as 80h, so the result need not be valid UTF-8. Output is
  // not read again: {U+007B} gives a brace that starts no new form. A brace that opens no form
  // uses up one byte only, so {{U+0041}} still finds the inner form and gives {A}. Literals are
  // split where a following letter or digit would be read as part of the hex escape.
  for (const auto& c : {
           Case{"C:\\srv\\My Documents", "C:\\srv\\My Documents"},
           Case{"R\x82sum\x82.txt", "Résumé.txt"},
           Case{"\x80\x9B\xB3\xE1\xE3\xFE\xFF", "Ç¢│ßπ■\u00A0"},
           // Controls are the characters of their codes, not the screen's glyphs.
           Case{"a\x01\x1F\x7F"
                "b",
                "a\x01\x1F\x7F"
                "b"},
           Case{"a\0b"sv, "a\0b"sv},
           Case{"{U+65E5}{U+672C}.txt", "日本.txt"},
           Case{"{U+0041}bc", "Abc"},
           Case{"{U+1F600}", "\U0001F600"},
           Case{"{U+10FFFF}", "\U0010FFFF"},
           Case{"{U+00041}", "A"},
           Case{"{U+007B}U+0041}", "{U+0041}"},
           Case{"x{U+DC80}y{U+DCFF}", "x\x80y\xFF"},
           // Not the form: taken byte by byte.
           Case{"{U+65e5}", "{U+65e5}"},
           Case{"{U+123}", "{U+123}"},
           Case{"{U+1234567}", "{U+1234567}"},
           Case{"{U+110000}", "{U+110000}"},
           Case{"{U+D800}{U+DFFF}", "{U+D800}{U+DFFF}"},
           Case{"{U+DC41}", "{U+DC41}"},
           Case{"{U+00 41}", "{U+00 41}"},
           Case{"{U+0041", "{U+0041"},
           Case{"{U+", "{U+"},
           Case{"{", "{"},
           Case{"{u+0041}", "{u+0041}"},
           Case{"{{U+0041}}", "{A}"},
           Case{"{U+\x82"
                "041}",
                "{U+é041}"},
       }) {
    EXPECT_EQ(decode(c.listing), c.utf8) << c.listing;
  }
}

TEST(ListingTextTest, NextCharTellsRawBytesAndLengths) {
  // The length counts listing bytes, not UTF-8 bytes: {U+65E5} is 8, each further digit adds one,
  // and a brace that opens no form is 1. The raw_byte flag is what tells {U+DC9B}, the byte 9Bh,
  // from the character U+009B, since both have code point 9Bh.
  struct Case {
    std::string_view listing;
    char32_t code_point;
    bool raw_byte;
    std::size_t length;
  };
  for (const auto& c : {
           Case{"A", U'A', false, 1},
           Case{"\x82x", U'é', false, 1},
           Case{"\x0A", 0x0A, false, 1},
           Case{"{U+65E5}x", 0x65E5, false, 8},
           Case{"{U+1F600}", 0x1F600, false, 9},
           Case{"{U+10FFFF}", 0x10FFFF, false, 10},
           Case{"{U+DC9B}", 0x9B, true, 8},
           Case{"{U+DC9}", U'{', false, 1},
       }) {
    const auto text = bytes(c.listing);
    const cp437::ListingChar got = cp437::next_listing_char(text);
    EXPECT_EQ(got.code_point, c.code_point) << c.listing;
    EXPECT_EQ(got.raw_byte, c.raw_byte) << c.listing;
    EXPECT_EQ(got.length, c.length) << c.listing;
  }
}

}  // namespace
