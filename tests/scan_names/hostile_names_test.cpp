// Names that could break a line, a path or the screen still give a valid listing.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>

#include "cp437/listing_text.h"
#include "scan_names/short_name.h"

#include "support/tree_fixture.h"

namespace scantree_test {
namespace {

std::string decoded(std::string_view text) {
  return cp437::listing_text_to_utf8(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(HostileNames, EveryNameGivesAValidListing) {
  const std::vector<std::string> names = {
      "with space",
      " leading blank",
      ".hidden",
      "trailing dot.",
      "caf\xC3\xA9.txt",
      "\xE6\x97\xA5\xE6\x9C\xAC.txt",
      "\xE4\xB8\xAD\xE5\x9B\xBD.txt",
      "back\\slash",
      "cr\rname",
      "lf\nname",
      "tab\tname",
      "\xFF\xFE invalid",
      "\xCE\xA9 omega",
      "Directory of x",
      "<DIR>",
      "i",
      "oo",
      std::string(255, 'n'),
      std::string(250, 'x') + ".txt",
  };
  TempTree tree;
  for (const auto& n : names) {
    tree.make_file(n, 3);
    tree.make_dir("d " + n.substr(0, 200));
  }
  ASSERT_EQ(tree.scan(), 0);
  const ParsedListing parsed = parse_listing(tree.read_listing());
  ASSERT_EQ(parsed.directories.size(), names.size() + 1);
  EXPECT_EQ(parsed.directories[0].files.size(), names.size());
  EXPECT_EQ(parsed.total_files, names.size());
  // Every Location is its own, even where names are written alike.
  std::set<std::string> locations;
  for (const auto& d : parsed.directories) locations.insert(d.location);
  EXPECT_EQ(locations.size(), parsed.directories.size());
}

TEST(HostileNames, DirectoriesWrittenAlikeGetDistinctLocations) {
  TempTree tree;
  tree.make_dir("\xE6\x97\xA5\xE6\x9C\xAC");  // each written as itself: no clash
  tree.make_dir("\xE4\xB8\xAD\xE5\x9B\xBD");
  tree.make_dir("a\x01");  // control characters are '?', like the real '?'
  tree.make_dir("a\x02");
  tree.make_dir("a?");
  tree.make_dir("a?~2");
  for (const auto& e : std::filesystem::directory_iterator(tree.root())) {
    tree.make_file(e.path().filename().string() + "/inside.txt");
  }
  ASSERT_EQ(tree.scan(), 0);
  const ParsedListing parsed = parse_listing(tree.read_listing());
  std::vector<std::string> tails;
  for (const auto& d : parsed.directories) {
    tails.push_back(d.location.substr(d.location.rfind('\\') + 1));
  }
  // "a?~2" is taken by the real name; byte order of the real names decides the rest.
  EXPECT_EQ(tails, (std::vector<std::string>{"tree", "a?", "a?~2", "a?~3", "a?~4",
                                             "{U+4E2D}{U+56FD}", "{U+65E5}{U+672C}"}));
}

// Files and a directory named in scripts code page 437 lacks: each line and Location holds the
// name reversibly, and keys are made from the real names as they always were.
TEST(HostileNames, NamesOutsideCodePage437AreWrittenReversibly) {
  const struct {
    std::string name, written;
  } cases[] = {
      {"\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt",
       "{U+041E}{U+0442}{U+0447}{U+0451}{U+0442}.txt"},
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "{U+65E5}{U+672C}.txt"},
      {"\xCE\xBB\xCF\x8C\xCE\xB3\xCE\xBF\xCF\x82.md",
       "{U+03BB}{U+03CC}{U+03B3}{U+03BF}{U+03C2}.md"},
      {"\xCE\xA9mega.txt", "\xEAmega.txt"},
      {"x\xC2\xB2y.txt", "x\xFDy.txt"},
      {"NAME\xC2\xA0", "NAME\xFF"},  // Alt-255
      {"x{U+0041}.txt", "x{U+007B}U+0041}.txt"},
      {"Annual report.doc", "Annual report.doc"},
  };
  TempTree tree;
  for (const auto& c : cases) tree.make_file(c.name, 1);
  tree.make_dir("\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82");
  ASSERT_EQ(tree.scan(), 0);
  const ParsedListing parsed = parse_listing(tree.read_listing());
  ASSERT_EQ(parsed.directories.size(), 2u);
  EXPECT_EQ(parsed.directories[1].location,
            location_of(tree.root()) + "\\{U+041E}{U+0442}{U+0447}{U+0451}{U+0442}");
  for (const auto& c : cases) {
    const std::string key = key_of(parsed.directories[0], c.written);
    ASSERT_FALSE(key.empty()) << c.written;
    EXPECT_EQ(key, std::string(scan_names::natural_key(c.name).data(), scan_names::KeyWidth));
    EXPECT_EQ(decoded(c.written), c.name);
  }
}

TEST(HostileNames, PathsOverTheLimitAreLeftOut) {
  TempTree tree;
  const std::string part(60, 'p');
  std::string deep;
  for (int level = 0; level < 6; ++level) {
    deep += (deep.empty() ? "" : "/") + part;
    tree.make_dir(deep);
    tree.make_file(deep + "/file.txt", 1);
  }
  // A listing with something left out is written, but not called complete.
  ASSERT_EQ(tree.scan(), 1);
  const ParsedListing parsed = parse_listing(tree.read_listing());
  const std::size_t root_length = location_of(tree.root()).size();
  std::size_t expected = 1;
  for (int level = 1; level <= 6; ++level) {
    if (13 + root_length + level * 61 <= 298) ++expected;
  }
  ASSERT_LT(expected, 7u);
  EXPECT_EQ(parsed.directories.size(), expected);
  EXPECT_EQ(parsed.total_files, expected - 1);
}

}  // namespace
}  // namespace scantree_test
