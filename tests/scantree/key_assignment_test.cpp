/*
 * Gives lists of plain names to the key assignment and checks which name gets the plain key and
 * which a numbered alias. A key is 8 characters of name, a blank, 3 of extension and a blank, so
 * an alias number shows at offset 6. Expected aliases come from alias_key itself, so the tests pin
 * the numbering rules and not the hash values.
 */
#include "scantree/key_assignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace scantree {
namespace {

// Keys by name for a directory holding `names`.
std::map<std::string, std::string> keys_for(const std::vector<std::string>& names) {
  std::vector<Entry> entries(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) entries[i].name = names[i];
  std::vector<std::uint32_t> scratch;
  assign_short_keys(entries, scratch);
  // Looking keys up by name frees the checks from the order the entries are left in.
  std::map<std::string, std::string> keys;
  for (const Entry& e : entries) {
    keys[std::string(e.name)] = std::string(e.key.begin(), e.key.end());
  }
  return keys;
}

// Two long names with the same leading characters, extension and hash: their aliases clash.
std::pair<std::string, std::string> clashing_long_names() {
  std::unordered_map<std::uint16_t, std::string> seen;
  // No bound is needed: a 16-bit hash has 65,536 values, so the 65,537th name at the latest
  // repeats one.
  for (int i = 0;; ++i) {
    std::string name = "ab long " + std::to_string(i) + ".txt";
    auto [it, fresh] = seen.emplace(name_hash(name), name);
    // minmax returns references, one to the local name; the return type copies both strings in
    // time. The smaller in byte order comes first, which the numbering checks rely on.
    if (!fresh) return std::minmax(it->second, name);
  }
}

TEST(KeyAssignment, NamesDifferingOnlyInCaseGoInByteOrder) {
  const auto keys = keys_for({"readme.txt", "README.TXT", "ReadMe.txt"});
  EXPECT_EQ(keys.at("README.TXT"), "README   TXT ");  // first in byte order keeps the key
  // Both later names get number 2, not 2 and 3: the number moves on only when that very alias is
  // taken.
  const std::string second = std::string(alias_key("ReadMe.txt", 2).data(), KeyWidth);
  const std::string third = std::string(alias_key("readme.txt", 2).data(), KeyWidth);
  EXPECT_EQ(keys.at("ReadMe.txt"), second);
  EXPECT_EQ(keys.at("readme.txt"), third);
}

TEST(KeyAssignment, ClashingAliasesTakeTheNextNumbers) {
  const auto [first, second] = clashing_long_names();
  ASSERT_EQ(alias_key(first, 1), alias_key(second, 1));
  // Passed in reverse, so input order cannot explain who gets ~1.
  const auto keys = keys_for({second, first});
  EXPECT_EQ(keys.at(first).substr(6, 2), "~1");
  EXPECT_EQ(keys.at(second).substr(6, 2), "~2");
  EXPECT_EQ(keys.at(first).substr(0, 6), keys.at(second).substr(0, 6));
}

TEST(KeyAssignment, ANameThatIsItselfAnAliasFormKeepsItsKey) {
  const auto [first, second] = clashing_long_names();
  ShortKey taken = alias_key(second, 2);  // a real 8.3 file already named like the next alias
  std::string real(taken.begin(), taken.begin() + 8);
  real.erase(real.find_last_not_of(' ') + 1);
  real += ".TXT";
  const auto keys = keys_for({first, second, real});
  EXPECT_EQ(keys.at(real), std::string(taken.begin(), taken.end()));
  // first holds ~1 and the real file ~2, so second skips to ~3.
  EXPECT_EQ(keys.at(second).substr(6, 2), "~3");
}

TEST(KeyAssignment, AddingAFileChangesNoOtherKey) {
  std::vector<std::string> names = {"Annual report.doc",
                                    "Budget 2024.xlsx",
                                    "notes.txt",
                                    "NOTES.TXT",
                                    ".hidden",
                                    "photo.jpeg",
                                    "a very long name that goes on and on.txt"};
  const auto before = keys_for(names);
  for (const std::string added : {"Annual report (2).doc", "budget 2024.XLSX", "zz.txt"}) {
    auto grown = names;
    grown.push_back(added);
    const auto after = keys_for(grown);
    for (const auto& [name, key] : before) EXPECT_EQ(after.at(name), key) << added << " " << name;
    std::vector<std::string> all;
    for (const auto& [name, key] : after) all.push_back(key);
    // Sorting puts equal keys side by side, where adjacent_find can see them.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "keys must be unique";
  }
}

}  // namespace
}  // namespace scantree
