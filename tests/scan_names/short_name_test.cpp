/*
 * Checks how a file name becomes a key of 13 columns: eight for the stem, a blank, three for the
 * extension, a blank. A name already in DOS 8.3 form keeps its own key, while others get a
 * numbered alias that carries a hash of the name. Keys are compared as whole text, so wrong
 * padding fails as well as wrong letters.
 */
#include "scan_names/short_name.h"

#include <gtest/gtest.h>

#include <string>

namespace scan_names {
namespace {

std::string text(const ShortKey& key) {
  return std::string(key.begin(), key.end());
}

TEST(ShortName, ValidDosNamesKeepTheirOwnKeyInUpperCase) {
  struct Case {
    std::string_view name;
    std::string_view key;  // empty: not a DOS name
    // True when the name is spelled just as its key shows it; "readme.txt" has a key but is not
    // exact, because its letters were raised.
    bool exact;
  };
  const Case cases[] = {
      {"COMMAND.COM", "COMMAND  COM ", true},
      {"readme.txt", "README   TXT ", false},
      {"Makefile", "MAKEFILE     ", false},
      {"A", "A            ", true},
      {"12345678.123", "12345678 123 ", true},
      {"$&~_{}.!#@", "$&~_{}   !#@ ", true},
      {"123456789", "", false},
      {"a.html", "", false},
      {"a.", "", false},
      {".profile", "", false},
      {"a b", "", false},
      {"a.b.c", "", false},
      {"a+b", "", false},
      {"caf\xC3\xA9", "", false},
      {".", "", false},
      {"..", "", false},
  };
  for (const Case& c : cases) {
    const auto key = dos_83_key(c.name);
    if (c.key.empty()) {
      EXPECT_FALSE(key.has_value()) << c.name;
      continue;
    }
    // Stops the test here, since the next lines dereference the optional.
    ASSERT_TRUE(key.has_value()) << c.name;
    EXPECT_EQ(text(*key), c.key);
    EXPECT_EQ(is_exact_83_form(c.name, *key), c.exact) << c.name;
  }
}

TEST(ShortName, AliasIsTwoCharactersHashAndNumber) {
  // The hash is part of every key stored in reference files: it must never change.
  EXPECT_EQ(name_hash("Annual report.doc"), 0xB16A);
  // "AN", the four hash digits and "~1" fill the eight stem columns exactly.
  EXPECT_EQ(text(alias_key("Annual report.doc", 1)), "ANB16A~1 DOC ");
  // The leading dot starts no extension: the stem comes from "bashrc" and the extension columns
  // stay blank.
  EXPECT_EQ(text(alias_key(".bashrc", 1)).substr(0, 2), "BA");
  EXPECT_EQ(text(alias_key(".bashrc", 1)).substr(8), "     ");
  EXPECT_EQ(text(alias_key("archive.tar.gz", 1)).substr(0, 2), "AR");
  EXPECT_EQ(text(alias_key("archive.tar.gz", 1)).substr(8), " GZ  ");
  EXPECT_EQ(text(alias_key("x.jpeg", 1)).substr(8), " JPE ");
  // Nothing usable in the name: the hash alone, never a blank first column.
  const std::string cjk = text(alias_key("\xE6\x97\xA5\xE6\x9C\xAC", 1));
  EXPECT_NE(cjk[0], ' ');
  // With no letters in front, the hash starts at column 0 and "~1" follows at column 4.
  EXPECT_EQ(cjk.substr(4, 2), "~1");
}

TEST(ShortName, HigherAliasNumbersShortenTheStem) {
  const std::string hash = text(alias_key("Annual report.doc", 1)).substr(2, 4);
  EXPECT_EQ(text(alias_key("Annual report.doc", 9)), "AN" + hash + "~9 DOC ");
  // Each further digit pushes one character out at the left: "~10" leaves five columns, so "A"
  // goes and "N" stays.
  EXPECT_EQ(text(alias_key("Annual report.doc", 10)), "N" + hash + "~10 DOC ");
  EXPECT_EQ(text(alias_key("Annual report.doc", 100)), hash + "~100 DOC ");
  EXPECT_EQ(text(alias_key("Annual report.doc", 1000)), hash.substr(1) + "~1000 DOC ");
  // Seven digits and the '~' take all eight columns, so nothing of the hash is left.
  EXPECT_EQ(text(alias_key("Annual report.doc", MaxAliasNumber)), "~9999999 DOC ");
}

TEST(ShortName, AnAliasRowIsMadeFromItsSecondAlias) {
  // Short, long, dotted, extensionless, '~' in the stem, nothing usable: every row and number.
  const std::string_view names[] = {"Annual report.doc", "x.jpeg",   ".bashrc",
                                    "a~b~c.t~t",         "Makefile", "\xE6\x97\xA5\xE6\x9C\xAC",
                                    "archive.tar.gz"};
  const std::uint32_t numbers[] = {1, 2, 3, 9, 10, 99, 100, 12345, MaxAliasNumber};
  for (std::string_view name : names) {
    // alias_in_row sees only this key and a number, never the name, yet must give what alias_key
    // makes from the name.
    const ShortKey second = alias_key(name, 2);
    for (std::uint32_t number : numbers) {
      EXPECT_EQ(text(alias_in_row(second, number)), text(alias_key(name, number)))
          << name << " " << number;
    }
  }
}

}  // namespace
}  // namespace scan_names
