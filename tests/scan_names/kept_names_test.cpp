// Short names that stay with their files: a tree scanned, made into a reference by DRIFTDET,
// changed among siblings whose names clash, and scanned again beside that reference. New,
// Missing and Changed then name exactly the files added, deleted and changed; scanned without
// the reference, the keys are those the rules alone give.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "scan_names/key_assignment.h"
#include "support/tree_fixture.h"

namespace scantree_test {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;
using KeysByName = std::map<std::string, std::string>;

// Long names with the same leading characters, extension and name hash: one alias stem. In
// byte order: 1220, 1795, 800.
constexpr const char* Stem1220 = "notes 1220.txt";
constexpr const char* Stem1795 = "notes 1795.txt";
constexpr const char* Stem800 = "notes 800.txt";

// Key to name, for the files of the listing's only directory.
std::map<std::string, std::string> names_by_key(const std::string& listing) {
  const ParsedListing parsed = parse_listing(listing);
  EXPECT_EQ(parsed.directories.size(), 1u);
  return names_by_key(parsed.directories.at(0));
}

KeysByName keys_by_name(const std::string& listing) {
  KeysByName keys;
  for (const auto& [key, name] : names_by_key(listing)) keys[name] = key;
  return keys;
}

struct SiblingChange {
  const char* what;
  std::vector<std::pair<std::string, std::size_t>> before;  // name and size
  std::function<void(const TempTree&)> change;
  Names added, deleted, changed;
  KeysByName fresh_keys;  // after the change, scanned with no previous snapshot
};

void remove(const TempTree& tree, const char* name) {
  fs::remove(tree.path(name));
}

const SiblingChange Changes[] = {
    {.what = "a case variant deleted",
     .before = {{"Makefile", 10}, {"makefile", 20}},
     .change = [](const TempTree& t) { remove(t, "Makefile"); },
     .deleted = {"Makefile"},
     .fresh_keys = {{"makefile", "MAKEFILE     "}}},
    {.what = "a clash-group member added",
     .before = {{Stem1220, 1}, {Stem800, 2}},
     .change = [](const TempTree& t) { t.make_file(Stem1795, 3); },
     .added = {Stem1795},
     .fresh_keys = {{Stem1220, "NO80AA~1 TXT "},
                    {Stem1795, "NO80AA~2 TXT "},
                    {Stem800, "NO80AA~3 TXT "}}},
    {.what = "a clash-group member removed",
     .before = {{Stem1220, 1}, {Stem1795, 2}, {Stem800, 3}},
     .change = [](const TempTree& t) { remove(t, Stem1220); },
     .deleted = {Stem1220},
     .fresh_keys = {{Stem1795, "NO80AA~1 TXT "}, {Stem800, "NO80AA~2 TXT "}}},
    {.what = "a file renamed to the name another had",
     .before = {{"Makefile", 10}, {"makefile", 20}},
     .change = [](const TempTree& t) { fs::rename(t.path("makefile"), t.path("Makefile")); },
     .deleted = {"makefile"},
     .changed = {"Makefile"},
     .fresh_keys = {{"Makefile", "MAKEFILE     "}}},
    {.what = "a new file where a deleted one held its key",
     .before = {{"Makefile", 10}, {"README.TXT", 5}},
     .change =
         [](const TempTree& t) {
           remove(t, "Makefile");
           remove(t, "README.TXT");
           t.make_file("makefile", 30);
           t.make_file("readme.txt", 6);  // the same 8.3 name: the same file to DOS
         },
     .added = {"makefile"},
     .deleted = {"Makefile"},
     .changed = {"readme.txt"},
     .fresh_keys = {{"makefile", "MAKEFILE     "}, {"readme.txt", "README   TXT "}}},
};

void PrintTo(const SiblingChange& c, std::ostream* os) {
  *os << c.what;
}

class SiblingChanges : public ::testing::TestWithParam<SiblingChange> {};

TEST_P(SiblingChanges, DriftdetNamesExactlyTheFilesThatChanged) {
  const SiblingChange& c = GetParam();
  TempTree tree;
  for (const auto& [name, size] : c.before) tree.make_file(name, size);
  tree.stamp_all();
  ASSERT_EQ(tree.scan(), 0);
  const auto older = names_by_key(tree.read_listing());
  ASSERT_EQ(driftdet(tree, {"create"}).status, 0);

  c.change(tree);
  tree.stamp_all();
  ASSERT_EQ(tree.scan(), 0);  // beside DD1.REF, whose keys the files keep
  const auto newer = names_by_key(tree.read_listing());
  const auto run = [&](const char* command, const auto& names) {
    const Result r = driftdet(tree, {command, "DD1.REF", "DIR_FILS.LST"});
    EXPECT_LE(r.status, 1) << r.err;
    return reported_files(r.out, names);
  };
  EXPECT_EQ(run("new", newer), c.added);
  EXPECT_EQ(run("missing", older), c.deleted);
  EXPECT_EQ(run("changed", newer), c.changed);

  ASSERT_EQ(tree.scan({.fresh_names = true}), 0);
  EXPECT_EQ(keys_by_name(tree.read_listing()), c.fresh_keys);
}

INSTANTIATE_TEST_SUITE_P(OneDirectory, SiblingChanges, ::testing::ValuesIn(Changes),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           std::erase_if(name, [](char ch) { return !std::isalnum(ch); });
                           return name;
                         });

// A file whose key shows its name has no long name: its line ends with the digest, which is
// no name of it, and it keeps its key.
TEST(PreviousSnapshot, AFileListedByItsShortNameKeepsItBehindADigest) {
  TempTree tree;
  tree.make_file("README", 5);
  tree.make_file("notes.txt", 6);
  tree.stamp_all();
  ASSERT_EQ(tree.scan({.digest = true}), 0);
  ASSERT_EQ(run_program(DRIFTDET_BINARY, {"create"}, tree.work(), tree.work() + "/..").status, 0);
  tree.make_file("README", 7);
  tree.stamp_all();
  ASSERT_EQ(tree.scan({.digest = true}), 0);
  std::vector<std::string> keys;
  for (const std::string& line : split_lines(tree.read_listing())) {
    if (line.find("README") != std::string::npos) keys.push_back(line.substr(0, 13));
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"README       "}));
}

void set_stamp(const std::string& path, std::int64_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Which snapshot the keys come from: after Makefile is deleted, makefile keeps MA2D73~2 where
// the first scan's snapshot is used, and is MAKEFILE where none is.
TEST(PreviousSnapshot, TheNewestReferenceBesideTheListingUnlessAnotherIsNamed) {
  constexpr std::int64_t Older = FixedTime;
  constexpr std::int64_t Newer = FixedTime + 86400;
  const std::string Kept = "MA2D73~2     ";
  const std::string Fresh = "MAKEFILE     ";
  // A reference of another tree, which shares no location with this one.
  const std::string other_tree =
      "Directory of C:\elsewhere\\r\nMAKEFILE                 1 "
      "03-14-24  9:05a makefile\r\n";
  const struct {
    const char* what;
    std::vector<std::tuple<std::string, std::string, std::int64_t>> files;  // name, text, stamp
    scantree::Options options;
    std::string key;
  } cases[] = {
      {"no reference", {}, {}, Fresh},
      {"the only reference", {{"DD1.REF", "first", Older}}, {}, Kept},
      {"--fresh-names", {{"DD1.REF", "first", Older}}, {.fresh_names = true}, Fresh},
      {"a newer reference of another tree",
       {{"DD1.REF", "first", Older}, {"DD2.REF", other_tree, Newer}},
       {},
       Fresh},
      {"an older one of another tree",
       {{"DD1.REF", "first", Newer}, {"DD2.REF", other_tree, Older}},
       {},
       Kept},
      {"a tie goes to the higher number",
       {{"DD9.REF", other_tree, Older}, {"DD10.REF", "first", Older}},
       {},
       Kept},
      {"--names-from a listing",
       {{"DD1.REF", other_tree, Newer}, {"OLD.LST", "first", Older}},
       {.names_from = "OLD.LST"},
       Kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempTree tree;
    tree.make_file("Makefile", 1);
    tree.make_file("makefile", 2);
    ASSERT_EQ(tree.scan({.fresh_names = true}), 0);
    const std::string first = tree.read_listing();
    fs::remove(tree.listing_path());
    for (const auto& [name, text, stamp] : c.files) {
      const std::string path = tree.work() + "/" + name;
      write_file(path, text == "first" ? first : text);
      set_stamp(path, stamp);
    }
    remove(tree, "Makefile");
    scantree::Options options = c.options;
    if (!options.names_from.empty()) options.names_from = tree.work() + "/" + options.names_from;
    ASSERT_EQ(tree.scan(options), 0);
    EXPECT_EQ(keys_by_name(tree.read_listing()).at("makefile"), c.key);
  }
}

TEST(PreviousSnapshot, OneThatCannotBeReadWritesNoListing) {
  TempTree tree;
  tree.make_file("a.txt", 1);
  ASSERT_EQ(::mkfifo((tree.work() + "/FIFO.REF").c_str(), 0644), 0);
  for (const char* name : {"none.lst", "FIFO.REF"}) {
    SCOPED_TRACE(name);
    const Result r = run_program(SCANTREE_BINARY, {"--names-from", name, tree.root()}, tree.work(),
                                 tree.work() + "/..");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.starts_with(std::string("scantree: cannot read the previous snapshot '") +
                                  name + "': "))
        << r.err;
    EXPECT_FALSE(fs::exists(tree.listing_path()));
  }
}

}  // namespace
}  // namespace scantree_test
