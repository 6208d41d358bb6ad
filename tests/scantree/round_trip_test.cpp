// A tree scanned, made into a reference by DRIFTDET, changed and scanned again: New, Missing
// and Changed report exactly what changed on the disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pc/key_script.h"
#include "pc/pc.h"
#include "shell/program.h"
#include "support/screen.h"
#include "support/tree_fixture.h"

namespace scantree_test {
namespace {

namespace fs = std::filesystem;
using pc::keys::Down;
using pc::keys::Enter;
using pc::keys::Space;

// The result rows of the page on the screen, from row 2 down to the first empty row.
std::vector<std::string> result_rows(const pc::Video& video) {
  std::vector<std::string> rows;
  for (int row = 2; row < pc::ScreenRows; ++row) {
    std::string text = test::row_text(video, row);
    if (text.empty()) break;
    rows.push_back(text);
  }
  return rows;
}

void set_time(const std::string& path, std::int64_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

struct RoundTrip : ::testing::Test {
  TempTree tree;
  pc::KeyScript script;
  pc::Pc pc{script, {.current_directory = tree.work()}};
  std::string root = location_of(tree.root());

  void SetUp() override {
    tree.make_dir("A");
    tree.make_dir("B");
    tree.make_dir("C");
    tree.make_file("A/one.txt", 10);
    tree.make_file("A/two.txt", 5);
    tree.make_file("B/keep.txt", 1);
    tree.make_file("B/three.txt", 3);
    tree.make_file("C/Long file name.txt", 7);
    tree.stamp_all();
    ASSERT_EQ(tree.scan(), 0);
  }

  // Adds, removes, grows, touches, and renames a directory; then scans again.
  void change_the_tree() {
    tree.make_file("A/new.txt", 4);
    fs::remove(tree.path("B/three.txt"));
    fs::resize_file(tree.path("A/one.txt"), 20);
    set_time(tree.path("A/one.txt"), FixedTime);
    set_time(tree.path("A/two.txt"), FixedTime + 3600);
    fs::rename(tree.path("C"), tree.path("D"));
    ASSERT_EQ(tree.scan(), 0);
  }

  // A comparison: its letter and option, OLDer DD1.REF, NEWer DIR_FILS.LST (with one reference
  // file the catalogue is not sorted: the listing, found first, stands first); the result rows
  // and the totals page are handed to the checks.
  void compare(const std::string& keys, std::vector<std::string>& rows,
               std::vector<std::string>& totals) {
    script.type(keys).key(Down).key(Enter).key(Enter);
    script.check([&rows](const pc::Video& video) { rows = result_rows(video); }).key(Space);
    script.check([&totals](const pc::Video& video) {
      for (int row = 0; row < 6; ++row) totals.push_back(test::row_text(video, row));
    });
    script.key(Space);
  }
};

TEST_F(RoundTrip, NewMissingAndChangedReportWhatChanged) {
  // Create DD1.REF from the first listing; change the disk while " DONE " waits for a key.
  script.type("cb").key(Enter).check([this](const pc::Video&) { change_the_tree(); }).key(Space);
  std::vector<std::string> new_rows, new_totals, missing_rows, missing_totals, changed_rows,
      changed_totals;
  compare("n2", new_rows, new_totals);
  compare("m2", missing_rows, missing_totals);
  compare("dc", changed_rows, changed_totals);
  script.type("x");
  ASSERT_EQ(shell::run_driftdet(pc), 0);

  ASSERT_EQ(new_rows.size(), 4u) << ::testing::PrintToString(new_rows);
  EXPECT_EQ(new_rows[0], "Old LOC " + root + "\\A");
  EXPECT_TRUE(new_rows[1].starts_with("NEW      TXT             4 ")) << new_rows[1];
  EXPECT_EQ(new_rows[2], root + "\\D");
  EXPECT_TRUE(new_rows[3].ends_with(" Long file name.txt")) << new_rows[3];
  EXPECT_EQ(new_totals[2], " 1 New Location/s");
  EXPECT_EQ(new_totals[4], " 2 New (New Additions) File/s");

  ASSERT_EQ(missing_rows.size(), 4u) << ::testing::PrintToString(missing_rows);
  EXPECT_EQ(missing_rows[0], "Old LOC " + root + "\\B");
  EXPECT_TRUE(missing_rows[1].starts_with("THREE    TXT             3 ")) << missing_rows[1];
  EXPECT_EQ(missing_rows[2], root + "\\C");
  EXPECT_TRUE(missing_rows[3].ends_with(" Long file name.txt")) << missing_rows[3];
  EXPECT_EQ(missing_totals[2], " 1 Missing Location/s");
  EXPECT_EQ(missing_totals[4], " 2 Missing File/s");

  ASSERT_EQ(changed_rows.size(), 3u) << ::testing::PrintToString(changed_rows);
  EXPECT_EQ(changed_rows[0], "Old LOC " + root + "\\A");
  EXPECT_TRUE(changed_rows[1].starts_with("ONE      TXT            20 ")) << changed_rows[1];
  EXPECT_TRUE(changed_rows[1].ends_with(" 10 bytes dif.")) << changed_rows[1];
  EXPECT_TRUE(changed_rows[2].starts_with("TWO      TXT             5 ")) << changed_rows[2];
  EXPECT_TRUE(changed_rows[2].ends_with(" 0 bytes dif.")) << changed_rows[2];
  EXPECT_EQ(changed_totals[2], " 2 File/s changed (usually due to modification)");
}

// A content change that keeps the size and the modification time (as `touch -r` restores it):
// with digests D reports exactly that file, with "0 bytes dif."; without them nobody can see it.
class DigestRoundTrip : public RoundTrip, public ::testing::WithParamInterface<bool> {};

TEST_P(DigestRoundTrip, ContentChangeAtTheSameSizeAndTimeIsAChangedFile) {
  const bool digest = GetParam();
  ASSERT_EQ(tree.scan({.digest = digest}), 0);
  script.type("cb").key(Enter).check([&](const pc::Video&) {
    const std::string two = tree.path("A/two.txt");
    struct stat before {};
    ASSERT_EQ(::stat(two.c_str(), &before), 0);
    write_file(two, "12345");
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, two.c_str(), times, 0), 0);
    ASSERT_EQ(tree.scan({.digest = digest}), 0);
  });
  script.key(Space);
  std::vector<std::string> rows, totals;
  compare("dc", rows, totals);
  script.type("x");
  ASSERT_EQ(shell::run_driftdet(pc), 0);

  if (digest) {
    ASSERT_EQ(rows.size(), 2u) << ::testing::PrintToString(rows);
    EXPECT_EQ(rows[0], "Old LOC " + root + "\\A");
    EXPECT_TRUE(rows[1].starts_with("TWO      TXT             5 03-14-24  9:05a ")) << rows[1];
    EXPECT_TRUE(rows[1].ends_with(" 0 bytes dif.")) << rows[1];
    EXPECT_EQ(totals[2], " 1 File/s changed (usually due to modification)");
  } else {
    EXPECT_TRUE(rows.empty()) << ::testing::PrintToString(rows);
    EXPECT_EQ(totals[2], " 0 File/s changed (usually due to modification)");
  }
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutDigests, DigestRoundTrip, ::testing::Bool());

}  // namespace
}  // namespace scantree_test
