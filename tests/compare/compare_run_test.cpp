// Whole comparison runs over small snapshot pairs: every printed row, text and colour, and
// the counters the run leaves for its summary.
#include <gtest/gtest.h>

#include "compare_rig.h"

namespace {

using test::entry;
using test::header;
using test::lines;
using Runs = std::vector<test::Run>;

constexpr std::uint8_t White = 0x0F, Yellow = 0x0E, Cyan = 0x03, Magenta = 0x0D, Grey = 0x07;

struct CompareRun : ::testing::Test, test::CompareRig {};

// One older and one newer snapshot for all three commands: a changed size, a changed date,
// a new and a removed file, a new and a removed location, and the drive letter changed
// from C: to D: (which is no difference).
const std::string Older = lines({
    header("C:\\"),
    entry("COMMAND", "COM", "54,645"),
    entry("CONFIG", "SYS", "412"),
    header("C:\\DOS"),
    entry("EDIT", "COM", "413"),
    entry("OLD", "TXT", "10"),
    header("C:\\GONE"),
    entry("A", "TXT", "1"),
    entry("B", "TXT", "2"),
    header("C:\\KEEP"),
    entry("X", "DAT", "5"),
});
const std::string Newer = lines({
    header("D:\\"),
    entry("COMMAND", "COM", "54,645"),
    entry("CONFIG", "SYS", "500"),
    entry("NEW", "TXT", "1"),
    header("D:\\DOS"),
    entry("EDIT", "COM", "413", "05-31-95"),
    header("D:\\KEEP"),
    entry("X", "DAT", "5"),
    header("D:\\NEWDIR"),
    entry("README", "TXT", "1,234"),
});

struct Expected {
  void (*command)(data_area::Driftdet&);
  std::string option;
  std::vector<Runs> rows;  // from row 2 on; the row after them is empty
  std::uint32_t locations, files, changed;
};

TEST_F(CompareRun, EachCommandAndOption) {
  const std::vector<Expected> all{
      {compare::compare_new,
       "2",
       {{{"Old LOC D:\\", Cyan}},
        {{entry("NEW", "TXT", "1"), Yellow}},
        {{"D:\\NEWDIR", White}},
        {{entry("README", "TXT", "1,234"), Yellow}}},
       1,
       2,
       0},
      {compare::compare_new, "1", {{{"D:\\NEWDIR", White}}}, 1, 0, 0},
      {compare::compare_missing,
       "2",
       {{{"Old LOC C:\\DOS", Cyan}},
        {{entry("OLD", "TXT", "10"), Yellow}},
        {{"C:\\GONE", White}},
        {{entry("A", "TXT", "1"), Yellow}},
        {{entry("B", "TXT", "2"), Yellow}}},
       1,
       3,
       0},
      {compare::compare_missing, "1", {{{"C:\\GONE", White}}}, 1, 0, 0},
      {compare::compare_changed,
       "C",
       {{{"Old LOC D:\\", Cyan}},
        {{entry("CONFIG", "SYS", "500") + " ", Magenta}, {"88 bytes dif.", Grey}},
        {{"Old LOC D:\\DOS", Cyan}},
        {{entry("EDIT", "COM", "413", "05-31-95") + " ", Magenta}, {"0 bytes dif.", Grey}}},
       0,
       0,
       2},
  };
  for (const Expected& expected : all) {
    test::CompareRig rig;
    rig.write(Older, Newer);
    rig.pick_both(expected.option);
    ASSERT_TRUE(rig.run(expected.command));
    const std::string what = "option " + expected.option;
    for (std::size_t i = 0; i < expected.rows.size(); ++i) {
      EXPECT_EQ(rig.row(static_cast<int>(i) + 2, expected.rows[i]), "") << what;
    }
    EXPECT_EQ(rig.row_text(static_cast<int>(expected.rows.size()) + 2), "") << what;
    EXPECT_EQ(rig.state().location_count, expected.locations) << what;
    EXPECT_EQ(rig.state().file_count, expected.files) << what;
    EXPECT_EQ(rig.state().changed_count, expected.changed) << what;
    EXPECT_TRUE(rig.dd.summary_pending) << what;  // a normal end: the summary follows
    EXPECT_EQ(rig.script.bells(), 0) << what;
  }
}

TEST_F(CompareRun, TheRolesOfTheTwoFiles) {
  write(Older, Newer);
  pick_both("2");
  ASSERT_TRUE(run(compare::compare_missing));
  // Missing walks the older file and searches the newer.
  EXPECT_EQ(text_of(dd.scanned_file_name), "DD1.REF");
  EXPECT_EQ(text_of(dd.searched_file_name), "DD2.REF");
  EXPECT_TRUE(dd.files.list.open && dd.files.search.open);

  test::CompareRig changed;
  changed.write(Older, Newer);
  changed.pick_both("c");  // lower case c works too
  ASSERT_TRUE(changed.run(compare::compare_changed));
  EXPECT_EQ(text_of(changed.dd.searched_file_name), "DD1.REF");
  EXPECT_EQ(text_of(changed.dd.scanned_file_name), "DD2.REF");
}

TEST_F(CompareRun, SizeDifferences) {
  write(lines({header("C:\\"), entry("SMALLER", "DAT", "1,000"), entry("SAME", "DAT", "7"),
               entry("NOCOMMA", "DAT", "1000"), entry("HUGE", "DAT", "5,368,709,120")}),
        lines({header("C:\\"), entry("SMALLER", "DAT", "999"),
               entry("SAME", "DAT", "7", "01-02-99", " 3:05p"), entry("NOCOMMA", "DAT", "123456"),
               entry("HUGE", "DAT", "1000")}));
  pick_both("C");
  ASSERT_TRUE(run(compare::compare_changed));
  const std::vector<std::pair<std::string, std::string>> rows{
      {entry("SMALLER", "DAT", "999"), "1 bytes dif."},  // no sign: smaller shows positive
      {entry("SAME", "DAT", "7", "01-02-99", " 3:05p"), "0 bytes dif."},
      {entry("NOCOMMA", "DAT", "123456"), "122,456 bytes dif."},
      {entry("HUGE", "DAT", "1000"), "5,368,708,120 bytes dif."},  // over 4 GiB
  };
  EXPECT_EQ(row(2, {{"Old LOC C:\\", Cyan}}), "");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(
        row(3 + static_cast<int>(i), {{rows[i].first + " ", Magenta}, {rows[i].second, Grey}}), "");
  }
  EXPECT_EQ(state().changed_count, 4u);
}

TEST_F(CompareRun, LocationOrderKeepsTheFilesInStep) {
  // \A before \A\B before \A B and \A-B: a plain byte order would put \A-B first and report
  // locations present in both as absent.
  const std::vector<std::string> locations{"C:\\A", "C:\\A\\B", "C:\\A B", "C:\\A-B"};
  std::vector<std::string> older, newer;
  for (const std::string& location : locations) {
    older.push_back(header(location));
    older.push_back(entry("SAME", "TXT", "1"));
    newer.push_back(header(location));
    newer.push_back(entry("SAME", "TXT", "1"));
    newer.push_back(entry("ADDED", "TXT", "2"));
  }
  write(lines(older), lines(newer));
  pick_both("2");
  ASSERT_TRUE(run(compare::compare_new));
  for (std::size_t i = 0; i < locations.size(); ++i) {
    const int r = 2 + 2 * static_cast<int>(i);
    EXPECT_EQ(row(r, {{"Old LOC " + locations[i], Cyan}}), "");
    EXPECT_EQ(row(r + 1, {{entry("ADDED", "TXT", "2"), Yellow}}), "");
  }
  EXPECT_EQ(state().location_count, 0u);
  EXPECT_EQ(state().file_count, 4u);
}

TEST_F(CompareRun, TheLastSearchedLocationStaysLoadedAfterItsFileEnded) {
  write(lines({header("C:\\A"), entry("X", "TXT", "1"), header("C:\\Z"), entry("Y", "TXT", "1")}),
        lines({header("C:\\A"), entry("X", "TXT", "1"), header("C:\\Z"), entry("Y", "TXT", "1"),
               entry("NEW", "TXT", "1"), header("C:\\ZZ"), entry("Q", "TXT", "1")}));
  pick_both("2");
  ASSERT_TRUE(run(compare::compare_new));
  EXPECT_EQ(row(2, {{"Old LOC C:\\Z", Cyan}}), "");
  EXPECT_EQ(row(3, {{entry("NEW", "TXT", "1"), Yellow}}), "");
  EXPECT_EQ(row(4, {{"C:\\ZZ", White}}), "");
  EXPECT_EQ(row(5, {{entry("Q", "TXT", "1"), Yellow}}), "");
  EXPECT_EQ(state().searched_end, data_area::SearchedEnd::Exhausted);
}

TEST_F(CompareRun, FileLinesBeforeTheFirstHeader) {
  // The scanned file's loose line is looked up in the searched file's first location and
  // printed under an "Old LOC " heading with the still empty ScannedLocation; the searched
  // file's loose line is dropped, so the scanned STRAY is not found.
  write(lines({entry("STRAY", "TXT", "1"), header("C:\\"), entry("F", "TXT", "1")}),
        lines({entry("LOOSE", "TXT", "1"), header("C:\\"), entry("F", "TXT", "1"),
               entry("STRAY", "TXT", "1")}));
  pick_both("2");
  ASSERT_TRUE(run(compare::compare_new));
  EXPECT_EQ(row(2, {{"Old LOC", Cyan}}), "");
  EXPECT_EQ(row(3, {{entry("LOOSE", "TXT", "1"), Yellow}}), "");
  EXPECT_EQ(row(4, {{"Old LOC C:\\", Cyan}}), "");
  EXPECT_EQ(row(5, {{entry("STRAY", "TXT", "1"), Yellow}}), "");
  EXPECT_EQ(state().file_count, 2u);
}

TEST_F(CompareRun, FilesWithoutAnyHeader) {
  // The searched file's lines still go into the table when no header ever comes, so the
  // scanned file's loose lines are looked up in them.
  write(lines({entry("A", "TXT", "1"), entry("B", "TXT", "2")}),
        lines({entry("A", "TXT", "1"), entry("C", "TXT", "3"), entry("B", "TXT", "5")}));
  pick_both("2");
  ASSERT_TRUE(run(compare::compare_new));
  EXPECT_EQ(row(2, {{"Old LOC", Cyan}}), "");
  EXPECT_EQ(row(3, {{entry("C", "TXT", "3"), Yellow}}), "");
  EXPECT_EQ(row_text(4), "");
  EXPECT_EQ(state().file_count, 1u);
  EXPECT_EQ(state().searched_end, data_area::SearchedEnd::LastLoaded);

  test::CompareRig changed;
  changed.write(lines({entry("A", "TXT", "1"), entry("B", "TXT", "2")}),
                lines({entry("B", "TXT", "5")}));
  changed.pick_both("C");
  ASSERT_TRUE(changed.run(compare::compare_changed));
  EXPECT_EQ(changed.row(3, {{entry("B", "TXT", "5") + " ", Magenta}, {"3 bytes dif.", Grey}}), "");
}

TEST_F(CompareRun, ALocationWithAnEmptyTable) {
  const std::string older = lines({header("C:\\"), "SUB          <DIR>       03-14-98   9:05a",
                                   header("C:\\SUB"), entry("F", "TXT", "1")});
  const std::string newer =
      lines({header("C:\\"), entry("A", "TXT", "1"), header("C:\\SUB"), entry("F", "TXT", "1")});
  write(older, newer);
  pick_both("2");
  ASSERT_TRUE(run(compare::compare_new));
  EXPECT_EQ(row(2, {{"Old LOC C:\\", Cyan}}), "");
  EXPECT_EQ(row(3, {{entry("A", "TXT", "1"), Yellow}}), "");
  EXPECT_EQ(row_text(4), "");

  test::CompareRig changed;
  changed.write(older, newer);
  changed.pick_both("C");
  ASSERT_TRUE(changed.run(compare::compare_changed));
  EXPECT_EQ(changed.row_text(2), "");
}

TEST_F(CompareRun, TwoTableLinesWithOneKey) {
  // A full match with the second line is found; a changed line is measured against the
  // first line with its key.
  write(lines({header("C:\\"), entry("DUP", "TXT", "1"), entry("DUP", "TXT", "2")}),
        lines({header("C:\\"), entry("DUP", "TXT", "2"), entry("DUP", "TXT", "5")}));
  pick_both("C");
  ASSERT_TRUE(run(compare::compare_changed));
  EXPECT_EQ(row(3, {{entry("DUP", "TXT", "5") + " ", Magenta}, {"4 bytes dif.", Grey}}), "");
  EXPECT_EQ(row_text(4), "");
  EXPECT_EQ(state().changed_count, 1u);
}

TEST_F(CompareRun, TheSameFilePickedTwice) {
  write(Older, Newer);
  script.type("2").key(pc::keys::Enter).key(pc::keys::Enter);
  ASSERT_TRUE(run(compare::compare_new));
  EXPECT_EQ(text_of(dd.searched_file_name), "DD1.REF");
  EXPECT_EQ(text_of(dd.scanned_file_name), "DD1.REF");
  for (int r = 2; r < 25; ++r) EXPECT_EQ(row_text(r), "");
  EXPECT_EQ(state().location_count + state().file_count + state().changed_count, 0u);
  EXPECT_TRUE(dd.summary_pending);
}

TEST_F(CompareRun, EmptyFiles) {
  // An empty scanned file ends the run at once.
  write(Older, "");
  pick_both("2");
  ASSERT_TRUE(run(compare::compare_new));
  EXPECT_EQ(row_text(2), "");
  EXPECT_TRUE(dd.summary_pending);

  // An empty searched file: every scanned location is absent, with its files.
  test::CompareRig empty_searched;
  empty_searched.write("", Newer);
  empty_searched.pick_both("2");
  ASSERT_TRUE(empty_searched.run(compare::compare_new));
  EXPECT_EQ(empty_searched.row(2, {{"D:\\", White}}), "");
  EXPECT_EQ(empty_searched.row(3, {{entry("COMMAND", "COM", "54,645"), Yellow}}), "");
  EXPECT_EQ(empty_searched.state().location_count, 4u);
  EXPECT_EQ(empty_searched.state().file_count, 6u);

  // ... and Changed reports nothing.
  test::CompareRig changed;
  changed.write("", Newer);
  changed.pick_both("C");
  ASSERT_TRUE(changed.run(compare::compare_changed));
  EXPECT_EQ(changed.row_text(2), "");
}

TEST_F(CompareRun, TheSpinnerMovesEvery200Lookups) {
  std::vector<std::string> files{header("C:\\")};
  for (int i = 0; i < 399; ++i) files.push_back(entry("F" + std::to_string(i), "TXT", "1"));
  write(lines(files), lines(files));
  pick_both("2");
  ASSERT_TRUE(run(compare::compare_new));
  EXPECT_EQ(test::char_at(pc.video, 0, 11), '|');  // the 200th; the 400th is not reached
  EXPECT_EQ(dd.console.spinner_position(), 1u);

  // No lookup takes place with locations only.
  test::CompareRig locations_only;
  locations_only.write(lines(files), lines(files));
  locations_only.pick_both("1");
  ASSERT_TRUE(locations_only.run(compare::compare_new));
  EXPECT_EQ(test::char_at(locations_only.pc.video, 0, 11), '.');
}

}  // namespace
