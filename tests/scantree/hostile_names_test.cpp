// Names that could break a line, a path or the screen still give a valid listing.
#include <gtest/gtest.h>

#include <filesystem>

#include "tree_fixture.h"

namespace scantree_test {
namespace {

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
  tree.make_dir("\xE6\x97\xA5\xE6\x9C\xAC");  // both written "??"
  tree.make_dir("\xE4\xB8\xAD\xE5\x9B\xBD");
  tree.make_dir("??");
  tree.make_dir("??~2");
  for (const auto& e : std::filesystem::directory_iterator(tree.root())) {
    tree.make_file(e.path().filename().string() + "/inside.txt");
  }
  ASSERT_EQ(tree.scan(), 0);
  const ParsedListing parsed = parse_listing(tree.read_listing());
  std::vector<std::string> tails;
  for (const auto& d : parsed.directories) {
    tails.push_back(d.location.substr(d.location.rfind('\\') + 1));
  }
  // "??" is taken by the real name, "??~2" too; byte order of the real names decides the rest.
  EXPECT_EQ(tails, (std::vector<std::string>{"tree", "??", "??~2", "??~3", "??~4"}));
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
