// Exclude patterns: how one pattern matches a path, pattern files, and what a scan then leaves
// out of the listing.
#include <gtest/gtest.h>

#include <set>

#include "scan_listing/listing_file.h"
#include "scan_rules/exclude_rules.h"
#include "support/tree_fixture.h"

namespace scantree_test {
namespace {

using scan_rules::ExcludeRules;

std::string_view last_name(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

struct Case {
  const char* pattern;
  const char* path;  // from the tree's root
  bool is_directory;
  bool excluded;
};

TEST(ExcludePatterns, MatchNamesAtAnyDepthAndPathsFromTheRoot) {
  const Case cases[] = {
      // A pattern without '/' matches a name at any depth.
      {"*.o", "a.o", false, true},
      {"*.o", "src/deep/a.o", false, true},
      {"*.o", "a.o.txt", false, false},
      {"build", "src/build", true, true},
      {"build", "build.txt", false, false},
      // One with '/' matches the whole path from the root; '*' stays within a name.
      {"src/*.c", "src/a.c", false, true},
      {"src/*.c", "src/x/a.c", false, false},
      {"src/*.c", "lib/src/a.c", false, false},
      {"/a.c", "a.c", false, true},
      {"/a.c", "x/a.c", false, false},
      {"a//b", "a/b", false, true},
      // '**' as a whole name: any number of names.
      {"**/x/*.c", "x/a.c", false, true},
      {"**/x/*.c", "p/q/x/a.c", false, true},
      {"a/**/b", "a/b", false, true},
      {"a/**/b", "a/x/y/b", false, true},
      {"a/**/b", "a/xb", false, false},
      {"a/**/b", "a/b/c", false, false},
      {"a/**", "a", true, false},
      {"a/**", "a/x/y", false, true},
      {"**", "anything/at/all", false, true},
      {"x**y", "xay", false, true},  // within a name, '**' is '*'
      {"x/**y", "x/a/y", false, false},
      // A trailing '/' matches directories only.
      {"cache/", "cache", true, true},
      {"cache/", "cache", false, false},
      {"a/cache/", "a/cache", true, true},
      // '?' and classes: one character, a UTF-8 sequence counting as one.
      {"?", "\xC3\xA9", false, true},
      {"??", "\xC3\xA9", false, false},
      {"caf?", "caf\xC3\xA9", false, true},
      {"a?b",
       "a\xFF"
       "b",
       false, true},                    // a byte of no UTF-8 sequence is one character
      {"??", "\xC0\xAF", false, true},  // and so is each byte of an overlong form
      {"[ab]*", "bx", false, true},
      {"[!ab]*", "bx", false, false},
      {"[^ab]*", "cx", false, true},
      {"[a-c]", "b", false, true},
      {"[a-c]", "d", false, false},
      {"[\xC3\xA0-\xC3\xAF]", "\xC3\xA9", false, true},
      {"[]x]", "]", false, true},
      {"[!]]", "]", false, false},
      {"[a-]", "-", false, true},
      {"[ab", "[ab", false, true},  // no closing bracket: a plain '['
      {"\\*", "*", false, true},
      {"\\*", "x", false, false},
      {"\\[a]", "[a]", false, true},
      // A leading dot is not special; case is.
      {"*", ".hidden", false, true},
      {"*.O", "a.o", false, false},
      // Many stars that cannot match end quickly.
      {"*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false,
       false},
      {"**/**/**/**/z", "a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/y", false, false},
  };
  for (const Case& c : cases) {
    ExcludeRules rules;
    ASSERT_TRUE(rules.add(c.pattern)) << c.pattern;
    EXPECT_EQ(rules.excludes(c.path, last_name(c.path), c.is_directory), c.excluded)
        << "pattern " << c.pattern << ", path " << c.path << (c.is_directory ? "/" : "");
  }
  ExcludeRules rules;
  for (const char* nothing : {"", "/", "//"}) EXPECT_FALSE(rules.add(nothing)) << nothing;
  EXPECT_TRUE(rules.empty());
}

TEST(ExcludePatterns, PatternFileTakesOnePatternALineAndSkipsComments) {
  TempTree tree;
  const std::string file = tree.work() + "/patterns";
  write_file(file,
             "# build products\n"
             "*.o\r\n"
             "\n"
             "   \t\n"
             "  tmp/  \n"
             "trailing\\ \n"
             "not#comment\n"
             "  # indented comment\n"
             "last-without-newline");
  ExcludeRules rules;
  rules.add_file(file);
  const struct {
    const char* path;
    bool is_directory;
    bool excluded;
  } cases[] = {
      {"a.o", false, true},
      {"tmp", true, true},
      {"tmp", false, false},
      {"trailing ", false, true},
      {"trailing", false, false},
      {"not#comment", false, true},
      {"# build products", false, false},
      {"last-without-newline", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rules.excludes(c.path, c.path, c.is_directory), c.excluded) << c.path;
  }

  write_file(file, "fine\n/\n");
  try {
    ExcludeRules bad;
    bad.add_file(file);
    ADD_FAILURE() << "a pattern that names nothing was taken";
  } catch (const scan_listing::FatalError& e) {
    EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
  }
  EXPECT_THROW(ExcludeRules().add_file(tree.work() + "/missing"), scan_listing::FatalError);
}

// Every name the listing shows, as "Location-below-root/name" ("name" in the root).
std::set<std::string> listed_paths(const TempTree& tree) {
  const ParsedListing parsed = parse_listing(tree.read_listing());
  const std::string root = location_of(tree.root());
  std::set<std::string> paths;
  for (const ListedDirectory& dir : parsed.directories) {
    std::string below = dir.location.substr(root.size());
    if (!below.empty()) below = below.substr(1) + "/";
    for (char& c : below) c = c == '\\' ? '/' : c;
    if (!below.empty()) paths.insert(below.substr(0, below.size() - 1) + "/");
    for (const ListedFile& f : dir.files) paths.insert(below + f.long_name);
  }
  return paths;
}

TEST(ExcludePatterns, ScanLeavesOutWhatMatchesAndDoesNotEnterExcludedDirectories) {
  TempTree tree;
  // Lower-case names, so that every file line carries its real name.
  for (const char* dir : {"src", "src/build", "src/build/deep", "docs", "docs/old", "cache"}) {
    tree.make_dir(dir);
  }
  for (const char* file :
       {"top.o", "src/main.c", "src/main.o", "src/build/out.bin", "src/build/deep/x.c",
        "docs/a.txt", "docs/b.md", "docs/old/c.txt", "cache/blob", "build"}) {
    tree.make_file(file, 10);
  }
  const std::string pattern_file = tree.work() + "/patterns";
  write_file(pattern_file, "# generated\n*.o\n\ncache/\n");
  const struct {
    std::vector<std::string> excludes;
    std::vector<std::string> exclude_files;
    std::set<std::string> gone;  // of everything listed without patterns
  } cases[] = {
      {{"*.o"}, {}, {"top.o", "src/main.o"}},
      // A directory that matches is not entered: nothing below it is listed.
      {{"build/"},
       {},
       {"src/build/", "src/build/out.bin", "src/build/deep/", "src/build/deep/x.c"}},
      {{"build"},
       {},
       {"build", "src/build/", "src/build/out.bin", "src/build/deep/", "src/build/deep/x.c"}},
      {{"docs/*.txt"}, {}, {"docs/a.txt"}},
      {{"docs/**/*.txt"}, {}, {"docs/a.txt", "docs/old/c.txt"}},
      {{"docs/**"}, {}, {"docs/a.txt", "docs/b.md", "docs/old/", "docs/old/c.txt"}},
      {{"[bc]*.[mt]?"}, {}, {"docs/b.md"}},
      {{}, {pattern_file}, {"top.o", "src/main.o", "cache/", "cache/blob"}},
  };
  ASSERT_EQ(tree.scan(), 0);
  const std::set<std::string> everything = listed_paths(tree);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.excludes.empty() ? c.exclude_files[0] : c.excludes[0]);
    scantree::Options options;
    options.excludes = c.excludes;
    options.exclude_files = c.exclude_files;
    ASSERT_EQ(tree.scan(options), 0);
    std::set<std::string> expected;
    for (const std::string& p : everything) {
      if (!c.gone.contains(p)) expected.insert(p);
    }
    EXPECT_EQ(listed_paths(tree), expected);
    // Excluded files are not in the totals either (parse_listing checks the totals add up).
    std::uint64_t files = 0;
    for (const std::string& p : expected) files += p.ends_with('/') ? 0 : 1;
    EXPECT_EQ(parse_listing(tree.read_listing()).total_files, files);
  }
}

}  // namespace
}  // namespace scantree_test
