#include "scan_names/cp437.h"

#include <gtest/gtest.h>

#include <span>

#include "cp437/listing_text.h"

namespace scan_names {
namespace {

std::string written(std::string_view name) {
  std::string out;
  append_cp437(out, name);
  return out;
}

std::string listed(std::string_view name) {
  std::string out;
  append_listed_name(out, name);
  return out;
}

std::string decoded(std::string_view text) {
  return cp437::listing_text_to_utf8(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

struct Case {
  std::string_view utf8;
  std::string_view written;
};

// What a listing holds for a name, and that the outputs for Linux users decode it back.
TEST(Cp437, NamesAreWrittenReversibly) {
  const Case cases[] = {
      {"Annual report.doc", "Annual report.doc"},
      {"\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt",  // Cyrillic: Отчёт.txt
       "{U+041E}{U+0442}{U+0447}{U+0451}{U+0442}.txt"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "{U+65E5}{U+672C}.txt"},  // CJK: 日本.txt
      {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82", "{U+03BB}{U+03CC}{U+03B3}{U+03BF}{U+03C2}"},
      {"\xCE\xA9mega \xCE\xB1\xCE\xB4", "\xEAmega \xE0\xEB"},  // the Greek of code page 437
      {"x\xC2\xB2y.txt", "x\xFDy.txt"},                        // ²
      {"\xE2\x88\x9E\xCF\x86\xE2\x81\xBF\xE2\x96\xA0", "\xEC\xED\xFC\xFE"},  // ∞ φ ⁿ ■
      {"nbsp\xC2\xA0", "nbsp\xFF"},                                          // Alt-255
      {"caf\xC3\xA9 \xE2\x95\x94\xE2\x95\x90", "caf\x82 \xC9\xCD"},          // é, box lines
      {"x{U+0041}.txt", "x{U+007B}U+0041}.txt"},                             // a literal {U+
      {"{U+", "{U+007B}U+"},
      {"a{b {U}", "a{b {U}"},
      {"a\\b", "a{U+005C}b"},                            // a backslash would split a path
      {"\xE2\x8C\x82\xE2\x98\xBA", "{U+2302}{U+263A}"},  // glyphs of bytes that are controls
      {"\xF0\x9F\x98\x80x", "{U+1F600}x"},
      {"\xF4\x8F\xBF\xBF", "{U+10FFFF}"},
      {"\xFF\xC3 invalid", "{U+DCFF}{U+DCC3} invalid"},
      {"\xC0\xAF", "{U+DCC0}{U+DCAF}"},              // overlong
      {"\xED\xA0\x80", "{U+DCED}{U+DCA0}{U+DC80}"},  // surrogate
      {"\xE2\x82", "{U+DCE2}{U+DC82}"},              // cut short
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written(c.utf8), c.written) << c.utf8;
    EXPECT_EQ(decoded(c.written), c.utf8) << c.written;
  }
}

TEST(Cp437, ControlCharactersStayQuestionMarks) {
  EXPECT_EQ(written("a\rb\nc\td\x7F"), "a?b?c?d?");
  EXPECT_EQ(written(std::string_view("a\0b", 3)), "a?b");
}

// A long name that a reader would take for a field before it gets its first character written
// as {U+XXXX}; one that only looks close stays as it is.
TEST(Cp437, ListedNamesNeverLookLikeFields) {
  const Case cases[] = {
      {"0123456789abcdef", "{U+0030}123456789abcdef"},
      {"0123456789abcdef report.txt", "{U+0030}123456789abcdef report.txt"},
      {"-rw-r--r--,root,root", "{U+002D}rw-r--r--,root,root"},
      {"drwxrwxrwt,1000,100 x", "{U+0064}rwxrwxrwt,1000,100 x"},
      {"-", "{U+002D}"},
      {"- notes", "{U+002D} notes"},
      {"0123456789ABCDEF", "0123456789ABCDEF"},
      {"0123456789abcde", "0123456789abcde"},
      {"0123456789abcdef0", "0123456789abcdef0"},
      {"-rw-r--r--", "-rw-r--r--"},
      {"-rw-r--r--,root", "-rw-r--r--,root"},
      {"--help", "--help"},
      {" 0123456789abcdef", " 0123456789abcdef"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(listed(c.utf8), c.written) << c.utf8;
    EXPECT_EQ(decoded(c.written), c.utf8) << c.written;
  }
}

TEST(Cp437, NeverWritesALineBreakOrBackslash) {
  // Every possible byte pair: nothing that ends a line or splits a path gets through.
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const char pair[2] = {static_cast<char>(a), static_cast<char>(b)};
      for (unsigned char c : written(std::string_view(pair, 2))) {
        ASSERT_GE(c, 0x20) << a << " " << b;
        ASSERT_NE(c, 0x7F) << a << " " << b;
        ASSERT_NE(c, '\\') << a << " " << b;
      }
    }
  }
}

TEST(Cp437, ACutLineNeverEndsInsideAForm) {
  // "x" then a form of eight bytes: cut at every length, the line ends before or after it.
  const std::string line = "x{U+65E5}{U+672C}";
  for (std::size_t length = 1; length <= line.size(); ++length) {
    std::string cut = line;
    cut_line(cut, 0, length);
    const std::size_t kept = length < 9 ? 1 : length < 17 ? 9 : 17;
    EXPECT_EQ(cut, line.substr(0, kept)) << length;
  }
  std::string literal = "ab{x";
  cut_line(literal, 0, 3);
  EXPECT_EQ(literal, "ab{");  // a brace that starts no form is cut like any byte
}

}  // namespace
}  // namespace scan_names
