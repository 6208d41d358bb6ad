// The listing of a constructed tree, checked line by line as DRIFTDET reads it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>

#include "scantree/scantree.h"
#include "support/tree_fixture.h"

namespace scantree_test {
namespace {

// Listing times are local, so the zone is fixed to UTC before each test, and tzset makes the C
// library take it up. Each test also gets a tree of its own.
class ListingFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  void TearDown() override {
    ::unsetenv("TZ");
    ::tzset();
  }
  TempTree tree;
};

TEST_F(ListingFormat, DosDirectoryAsInTheWorkedExample) {
  tree.make_dir("DOS");
  tree.make_file("COMMAND.COM", 54645);
  tree.make_file("CONFIG.SYS", 412);
  tree.make_file("DOS/EDIT.COM", 413);
  tree.make_file("DOS/Annual report.doc", 1024);
  // Comes after everything has been made, because creating an entry updates the time of the
  // directory that holds it.
  tree.stamp_all();
  ASSERT_EQ(tree.scan(), 0);
  const std::string listing = tree.read_listing();
  const std::string root = location_of(tree.root());
  // The root's ".." line shows the time of a directory outside the tree, so its 16 characters of
  // date and time, from column 27 on, are taken from the listing itself. The totals can be added
  // up: 54,645 + 412 = 55,057, then 1,024 + 413 = 1,437, together 56,494.
  const std::string expected_blocks =
      "Directory of " + root +
      "\r\n"
      "\r\n"
      ".              <DIR>       03-14-24   9:05a\r\n"
      "..             <DIR>       " +
      listing.substr(listing.find("..  ") + 27, 16) +
      "\r\n"
      "DOS            <DIR>       03-14-24   9:05a\r\n"
      "COMMAND  COM        54,645 03-14-24   9:05a\r\n"
      "CONFIG   SYS           412 03-14-24   9:05a\r\n"
      "        2 file(s)         55,057 bytes\r\n"
      "\r\n"
      "Directory of " +
      root +
      "\\DOS\r\n"
      "\r\n"
      ".              <DIR>       03-14-24   9:05a\r\n"
      "..             <DIR>       03-14-24   9:05a\r\n"
      "ANB16A~1 DOC         1,024 03-14-24   9:05a Annual report.doc\r\n"
      "EDIT     COM           413 03-14-24   9:05a\r\n"
      "        2 file(s)          1,437 bytes\r\n"
      "\r\n"
      "Total files listed:\r\n"
      "        4 file(s)         56,494 bytes\r\n";
  // Whatever stands above the first directory is left out of the comparison.
  const auto start = listing.find("Directory of ");
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(listing.substr(start, expected_blocks.size()), expected_blocks);
  parse_listing(listing);
}

TEST_F(ListingFormat, LocationsFollowTheOrderDriftdetComparesBy) {
  // Plain byte order of whole paths would put A-B and "A B" before A\B; DRIFTDET wants a
  // directory's subtree first.
  for (const char* dir : {"A", "A/B", "A/B/C", "A B", "A B/x", "A-B", "A-B/y", "A0", "a", "Ab",
                          "caf\xC3\xA9", "caf\xC3\xBC", "~", "!"}) {
    tree.make_dir(dir);
    // One file in each directory lets the last loop see that every block has its own entry.
    tree.make_file(std::string(dir) + "/f.txt");
  }
  ASSERT_EQ(tree.scan(), 0);
  const ParsedListing parsed = parse_listing(tree.read_listing());
  std::vector<std::string> relative;
  const std::string root = location_of(tree.root());
  for (const auto& d : parsed.directories) relative.push_back(d.location.substr(root.size()));
  // The separator ranks below every other character, even the blank, so "\A\B\C" comes before "\A
  // B". The rest follows byte values, capitals before small letters. Accented names are compared
  // as DOS bytes: u-umlaut is 81 and e-acute 82, the reverse of their order in UTF-8.
  const std::vector<std::string> expected = {
      "",         "\\!",  "\\A",  "\\A\\B", "\\A\\B\\C", "\\A B",     "\\A B\\x", "\\A-B",
      "\\A-B\\y", "\\A0", "\\Ab", "\\a",    "\\caf\x81", "\\caf\x82", "\\~"};
  EXPECT_EQ(relative, expected);
  for (const auto& d : parsed.directories) {
    // The root holds nothing but directories here.
    if (d.location != root) {
      EXPECT_EQ(d.files.size(), 1u) << d.location;
    }
  }
}

// More directories than the scan reads ahead of the listing, a chain deeper than that, and a
// directory large enough for its names to be looked up on several threads: the listing holds
// the directories of a walk one directory at a time, in its order, each with its own entries,
// and the same lines with digests.
TEST_F(ListingFormat, ManyDirectoriesComeInTheOrderOfAWalkOneAtATime) {
  for (int i = 0; i < 150; ++i) {
    const std::string dir = "wide/w" + std::to_string(i);
    tree.make_dir(dir);
    tree.make_file(dir + "/only.txt", static_cast<std::size_t>(i));
  }
  std::string chain = "deep";
  for (int level = 0; level < 30; ++level) {
    // "next" sorts between "m" and "z", so at each level the walk must finish everything below
    // "next" before it comes back for "z". The "z" directories therefore appear from the deepest
    // level upwards.
    for (const std::string leaf : {"A", "a", "m", "z"}) {
      tree.make_dir(chain + "/" + leaf);
      tree.make_file(chain + "/" + leaf + "/f.txt");
    }
    chain += "/next";
  }
  // The last "next" gets no entries in the loop and is made here, as an empty directory at the end
  // of the chain.
  tree.make_dir(chain);
  // "Sub" and "sub" differ only in case, so the tree needs a file system that tells them apart.
  for (const std::string dir : {"big/Sub", "big/sub", "big/sub 2"}) {
    tree.make_dir(dir);
    tree.make_file(dir + "/x.txt", 1);
  }
  for (int i = 0; i < 1500; ++i) {
    tree.make_file("big/file " + std::to_string(i) + ".dat", static_cast<std::size_t>(i));
  }
  ASSERT_EQ(tree.scan(), 0);
  const std::string plain = tree.read_listing();
  ASSERT_EQ(tree.scan({.digest = true}), 0);
  expect_same_but_digests(tree.read_listing(), plain);

  const ParsedListing parsed = parse_listing(plain);
  const std::vector<std::string> order = walk_order(tree.root());
  // Checked before the loop, which uses one index for both lists.
  ASSERT_EQ(parsed.directories.size(), order.size());
  for (std::size_t d = 0; d < order.size(); ++d) {
    const ListedDirectory& listed = parsed.directories[d];
    ASSERT_EQ(listed.location, location_of(order[d]));
    std::set<std::string> files;  // every name is shown, none being a DOS name in capitals
    for (const ListedFile& f : listed.files) files.insert(f.long_name);
    std::set<std::string> expected_files;
    std::size_t expected_directories = 0;
    // The iterator returns entries in no fixed order, hence the sets. It also leaves out "." and
    // "..", so the count of subdirectory lines must not include the dot lines.
    for (const auto& e : std::filesystem::directory_iterator(order[d])) {
      if (e.is_directory()) {
        ++expected_directories;
      } else {
        expected_files.insert(e.path().filename().string());
      }
    }
    EXPECT_EQ(files, expected_files) << listed.location;
    EXPECT_EQ(listed.subdirectory_lines.size(), expected_directories) << listed.location;
  }
}

TEST_F(ListingFormat, WhatIsListed) {
  tree.make_file("plain.txt", 100);
  ASSERT_EQ(::symlink("plain.txt", tree.path("link").c_str()), 0);
  ASSERT_EQ(::symlink("/nonexistent/target", tree.path("dangling").c_str()), 0);
  ASSERT_EQ(::mkfifo(tree.path("fifo").c_str(), 0644), 0);
  tree.make_dir("real");
  tree.make_file("real/inside.txt", 7);
  ASSERT_EQ(::symlink("real", tree.path("dirlink").c_str()), 0);
  ASSERT_EQ(tree.scan(), 0);
  const ParsedListing parsed = parse_listing(tree.read_listing());
  ASSERT_EQ(parsed.directories.size(), 2u);  // the linked directory is not entered
  const ListedDirectory& top = parsed.directories[0];
  std::map<std::string, std::uint64_t> sizes;
  // A file shown without a long name is stored under its key. The lookups below use at, which
  // throws and so fails the test if a name is missing.
  for (const auto& f : top.files) sizes[f.long_name.empty() ? f.key : f.long_name] = f.size;
  EXPECT_EQ(sizes.at("plain.txt"), 100u);
  // "plain.txt" has 9 characters, "/nonexistent/target" 19 and "real" 4.
  EXPECT_EQ(sizes.at("link"), 9u);  // the link itself: the length of its target
  EXPECT_EQ(sizes.at("dangling"), 19u);
  EXPECT_EQ(sizes.at("dirlink"), 4u);
  EXPECT_EQ(sizes.at("fifo"), 0u);
  // Only "real" gets a directory line; "dirlink" counts as a file.
  EXPECT_EQ(top.subdirectory_lines.size(), 1u);
  // The five files at the top, links and fifo included, and "real/inside.txt".
  EXPECT_EQ(parsed.total_files, 6u);
}

TEST_F(ListingFormat, TheListingItselfIsNotListed) {
  tree.make_file("a.txt");
  scantree::Options options;
  options.directory = tree.root();
  // The output goes into the very directory being scanned, so the second run meets the finished
  // listing of the first. At the end the directory holds a.txt and the listing, but only a.txt may
  // be listed.
  options.output = tree.path("DIR_FILS.LST");
  options.quiet = true;
  ASSERT_EQ(scantree::run(options), 0);
  ASSERT_EQ(scantree::run(options), 0);  // the first listing is there now
  const ParsedListing parsed = parse_listing(read_file(tree.path("DIR_FILS.LST")));
  ASSERT_EQ(parsed.directories.size(), 1u);
  ASSERT_EQ(parsed.directories[0].files.size(), 1u);
  EXPECT_EQ(parsed.directories[0].files[0].key, "A        TXT ");
  // No temporary file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.root()),
                          std::filesystem::directory_iterator()),
            2);
}

TEST_F(ListingFormat, KeysStayWhenAFileIsAdded) {
  // "notes.txt" and "NOTES.TXT" want the same short name, so one of them has to give way.
  const std::vector<std::string> names = {
      "Annual report.doc", "Budget 2024.xlsx", "notes.txt", "NOTES.TXT",
      ".hidden",           "photo.jpeg",       "README"};
  tree.make_dir("docs");
  for (const auto& n : names) tree.make_file("docs/" + n, 10);
  ASSERT_EQ(tree.scan(), 0);
  const ParsedListing before = parse_listing(tree.read_listing());
  // The new name begins like "Annual report.doc" and sorts before it, since a blank comes before a
  // full stop. If keys were numbered in order of appearance, the older file's key would change
  // here.
  tree.make_file("docs/Annual report (final).doc", 20);
  ASSERT_EQ(tree.scan(), 0);
  const ParsedListing after = parse_listing(tree.read_listing());
  ASSERT_EQ(before.directories.size(), 2u);
  ASSERT_EQ(after.directories.size(), 2u);
  // Entry 0 is the root, entry 1 "docs".
  const ListedDirectory& b = before.directories[1];
  const ListedDirectory& a = after.directories[1];
  EXPECT_EQ(a.files.size(), b.files.size() + 1);
  for (const auto& n : names) {
    // Two empty keys would also be equal, so the comparison below means something only if the name
    // has a key.
    EXPECT_FALSE(key_of(b, n).empty()) << n;
    EXPECT_EQ(key_of(a, n), key_of(b, n)) << n;
  }
  // A name that is already a DOS name in capitals keeps it: eight columns, a blank, three columns
  // and a blank. The small-letter "notes.txt" must get another key.
  EXPECT_EQ(key_of(a, "NOTES.TXT"), "NOTES    TXT ");
  EXPECT_EQ(key_of(a, "README"), "README       ");
  EXPECT_NE(key_of(a, "notes.txt"), "NOTES    TXT ");
}

}  // namespace
}  // namespace scantree_test

namespace scantree_test {
namespace {

// Needs a mount point below a small directory; /dev/pts is one on most systems.
TEST(MountPoints, ListedButEnteredOnlyWhenAsked) {
  struct stat dev {
  }, pts{};
  // Equal device numbers mean that /dev/pts lies on the same file system as /dev, and then there
  // is no boundary to test.
  if (::stat("/dev", &dev) != 0 || ::stat("/dev/pts", &pts) != 0 || dev.st_dev == pts.st_dev) {
    GTEST_SKIP() << "no mount point at /dev/pts";
  }
  TempTree tree;
  // Both rounds write to the same listing path, so the listing is read before the next scan
  // replaces it.
  for (const bool cross : {false, true}) {
    scantree::Options options;
    options.directory = "/dev";
    options.output = tree.listing_path();
    options.quiet = true;
    options.cross_filesystems = cross;
    scantree::run(options);  // special files may vanish or refuse: only the layout matters
    const std::string listing = tree.read_listing();
    EXPECT_NE(listing.find("PTS            <DIR>  "), std::string::npos);
    // The line for PTS in its parent is expected in both rounds, but its own block only when
    // crossing is allowed.
    EXPECT_EQ(listing.find("Directory of C:\\dev\\pts\r\n") != std::string::npos, cross);
  }
}

}  // namespace
}  // namespace scantree_test
