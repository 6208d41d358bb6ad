// The one-shot comparisons write what the menu writes: for each mode, the report of
// `driftdet MODE OLDER NEWER` is byte for byte the report of R and then the same run from the
// menu, on standard output and with -o, from another directory with absolute paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "listing_pair.h"
#include "one_shot_rig.h"

namespace {

namespace fs = std::filesystem;

struct Mode {
  std::vector<std::string> words;  // the command and its option
  char letter, option;             // the same run from the menu
  const char* title;               // the report's first line
};

const std::vector<Mode> Modes{
    {{"new", "-l"}, 'N', '1', "\"New\" Locations Only"},
    {{"new"}, 'N', '2', "\"New\" Locations (unless \"Old LOC\") & Files"},
    {{"missing", "-l"}, 'M', '1', "Missing Locations Only"},
    {{"missing"}, 'M', '2', "Missing Locations (and their Files) and Files"},
    {{"changed"}, 'D', 'C', "Changed Files"},
};

std::vector<std::string> command_line(const Mode& mode, const std::vector<std::string>& rest) {
  std::vector<std::string> words = mode.words;
  words.insert(words.end(), rest.begin(), rest.end());
  return words;
}

// DD1.REF is the older file, DD2.REF the newer, in `dir`; every mode reports something.
void expect_menu_reports(const test::TempDir& dir) {
  const test::TempDir elsewhere;
  const std::string older = (dir / "DD1.REF").string();
  const std::string newer = (dir / "DD2.REF").string();
  for (const Mode& mode : Modes) {
    SCOPED_TRACE(mode.words.front() + (mode.words.size() > 1 ? " -l" : ""));
    const std::string menu = test::menu_report(dir, mode.letter, mode.option, 0, 1);
    ASSERT_TRUE(menu.starts_with(std::string(mode.title) + "\r\n\r\n"));
    ASSERT_GT(menu.size(), std::string(mode.title).size() + 4) << "the menu found nothing";

    const test::Shot shown = test::run_shot(elsewhere, command_line(mode, {older, newer}));
    EXPECT_EQ(shown.status, 1) << shown.err;
    EXPECT_TRUE(shown.out == menu) << "standard output differs from the menu's report";

    const test::Shot written =
        test::run_shot(elsewhere, command_line(mode, {older, newer, "-o", "report.txt"}));
    EXPECT_EQ(written.status, 1) << written.err;
    EXPECT_EQ(written.out, "");
    EXPECT_TRUE(elsewhere.read("report.txt") == menu) << "-o differs from the menu's report";
  }
}

TEST(OneShotReports, AreTheMenusForTheDemoPair) {
  test::TempDir dir;
  for (const char* name : {"DD1.REF", "DD2.REF"}) {
    fs::copy_file(fs::path(DRIFTDET_DEMO_DIR) / name, dir / name);
  }
  expect_menu_reports(dir);
}

TEST(OneShotReports, AreTheMenusForAPairOf100000Files) {
  test::TempDir dir;
  const auto counts =
      bench::write_pair((dir / "DD1.REF").string(), (dir / "DD2.REF").string(), {.files = 100000});
  ASSERT_GT(counts.changed, 0u);
  // A location of each snapshot's own, behind the shared ones, for the locations-only runs.
  const auto append = [&](const char* name, const char* location) {
    const std::string lines = std::string("Directory of ") + location +
                              "\r\nLAST     DAT             1 01-01-98 12:00a\r\n";
    dir.write(name, dir.read(name) + lines);
  };
  append("DD1.REF", "C:\\ZOLD");
  append("DD2.REF", "C:\\ZNEW");
  expect_menu_reports(dir);
}

// A file compared with itself: nothing found, status 0, a report of the title alone.
TEST(OneShotReports, OfAFileWithItselfHoldTheTitleOnly) {
  test::TempDir dir;
  fs::copy_file(fs::path(DRIFTDET_DEMO_DIR) / "DD2.REF", dir / "DD2.REF");
  for (const Mode& mode : Modes) {
    SCOPED_TRACE(mode.title);
    const test::Shot shot = test::run_shot(dir, command_line(mode, {"DD2.REF", "./DD2.REF"}));
    EXPECT_EQ(shot.status, 0) << shot.err;
    EXPECT_EQ(shot.out, std::string(mode.title) + "\r\n\r\n");
  }
}

// The counts of the totals page, in one line on standard error.
TEST(OneShotReports, TellTheTotalsOnStandardError) {
  test::TempDir dir;
  for (const char* name : {"DD1.REF", "DD2.REF"}) {
    fs::copy_file(fs::path(DRIFTDET_DEMO_DIR) / name, dir / name);
  }
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"new", "-l"}, "driftdet: 1 new location\n"},
      {{"new"}, "driftdet: 1 new location, 4 new files\n"},
      {{"missing", "-l"}, "driftdet: 1 missing location\n"},
      {{"missing"}, "driftdet: 1 missing location, 2 missing files\n"},
      {{"changed"}, "driftdet: 2 changed files\n"},
  };
  for (const auto& [words, totals] : cases) {
    std::vector<std::string> args = words;
    args.insert(args.end(), {"DD1.REF", "DD2.REF"});
    EXPECT_EQ(test::run_shot(dir, args).err, totals);
  }
}

}  // namespace
