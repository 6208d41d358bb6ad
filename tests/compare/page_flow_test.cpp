// Full result pages: the prompt, the headings repeated on the next page, Esc, the report
// path that never stops; and the option screens and the failures of a run.
#include <gtest/gtest.h>

#include "compare_rig.h"
#include "listing/output_channel.h"

namespace {

using test::entry;
using test::header;
using test::lines;

constexpr std::uint8_t White = 0x0F, Yellow = 0x0E, Cyan = 0x03;

struct PageFlow : ::testing::Test, test::CompareRig {};

std::string file(int i) {
  return entry("F" + std::to_string(100 + i), "TXT", "1");
}

// An older location C:\OLD with `in_old` new files in the newer one, then an absent
// location C:\X with `in_new` files.
void write_pages(test::CompareRig& rig, int in_old, int in_new) {
  std::vector<std::string> newer{header("C:\\OLD")};
  for (int i = 0; i < in_old; ++i) newer.push_back(file(i));
  newer.push_back(header("C:\\X"));
  for (int i = 0; i < in_new; ++i) newer.push_back(file(i));
  rig.write(lines({header("C:\\OLD")}), lines(newer));
}

TEST_F(PageFlow, HeadingsRepeatOnTheNextPage) {
  // 20 rows fill a page: the "Old LOC" heading and 19 files, then the prompt on row 23.
  write_pages(*this, 25, 0);
  pick_both("2");
  script
      .check([](const pc::Video& video) {
        EXPECT_EQ(test::row_mismatch(video, 21, 0, {{file(18), Yellow}}), "");
        EXPECT_EQ(test::row_mismatch(video, 22, 0, {}), "");
        EXPECT_EQ(
            test::row_mismatch(video, 23, 0, {{" Press C to continue or Esc to abort ", 0x70}}),
            "");
      })
      .type("x5")  // other keys are ignored
      .type("c");
  ASSERT_TRUE(run(compare::compare_new));
  EXPECT_EQ(row_text(0).substr(0, 12), "Standby.....");
  EXPECT_EQ(row(2, {{"Old LOC C:\\OLD", Cyan}}), "");
  for (int i = 19; i < 25; ++i) EXPECT_EQ(row(3 + i - 19, {{file(i), Yellow}}), "");
  EXPECT_EQ(state().file_count, 25u);
}

TEST_F(PageFlow, APageThatFillsRightAfterAnAbsentLocation) {
  // 19 rows before: the heading and 18 files; the absent location is the 20th row.
  write_pages(*this, 18, 2);
  pick_both("2");
  script
      .check([](const pc::Video& video) {
        EXPECT_EQ(test::row_mismatch(video, 21, 0, {{"C:\\X", White}}), "");
      })
      .type("C");
  ASSERT_TRUE(run(compare::compare_new));
  // Its line again before its first file line, counted once.
  EXPECT_EQ(row(2, {{"C:\\X", White}}), "");
  EXPECT_EQ(row(3, {{file(0), Yellow}}), "");
  EXPECT_EQ(row(4, {{file(1), Yellow}}), "");
  EXPECT_EQ(state().location_count, 1u);
  EXPECT_EQ(state().file_count, 20u);

  // With locations only no file line follows, so nothing is repeated.
  test::CompareRig only;
  std::vector<std::string> newer;
  for (int i = 0; i < 21; ++i) newer.push_back(header("C:\\L" + std::to_string(10 + i)));
  only.write("", lines(newer));
  only.pick_both("1");
  only.script.type("C");
  ASSERT_TRUE(only.run(compare::compare_new));
  EXPECT_EQ(only.row(2, {{"C:\\L30", White}}), "");
  EXPECT_EQ(only.row_text(3), "");
  EXPECT_EQ(only.state().location_count, 21u);
}

TEST_F(PageFlow, EscAtThePromptEndsTheRunWithoutSummary) {
  write_pages(*this, 25, 0);
  pick_both("2");
  script.key(pc::keys::Esc);
  ASSERT_TRUE(run(compare::compare_new));
  EXPECT_FALSE(dd.summary_pending);
  EXPECT_EQ(state().file_count, 19u);
}

TEST_F(PageFlow, WithTheReportOnAPageNeverWaits) {
  write_pages(*this, 25, 0);
  dd.report_switch = true;
  const std::string path = "REPORT.TXT";
  std::copy(path.begin(), path.end(), dd.report_path.begin());
  pick_both("2");
  ASSERT_TRUE(run(compare::compare_new));  // no key is left for a prompt
  // The next page goes on without the heading.
  for (int i = 19; i < 25; ++i) EXPECT_EQ(row(2 + i - 19, {{file(i), Yellow}}), "");
  EXPECT_TRUE(dd.summary_pending);
  // The full page went into the report before the screen was cleared.
  std::string first_page =
      "\"New\" Locations (unless \"Old LOC\") & Files\r\n\r\nOld LOC C:\\OLD\r\n";
  for (int i = 0; i < 19; ++i) first_page += file(i) + "\r\n";
  listing::flush_output(dd);
  EXPECT_EQ(dir.read("REPORT.TXT"), first_page);
}

// One location of lines of 43 bytes with their zero in the older file, the last one longer
// to reach the total exactly; the newer file has the location without files.
std::string overflow_pair(test::CompareRig& rig, std::uint32_t total) {
  std::vector<std::string> older{header("C:\\BIG")};
  const std::uint32_t full = (total - 61) / 43;
  for (std::uint32_t i = 0; i < full; ++i)
    older.push_back(entry("F" + std::to_string(i), "DAT", "1"));
  const std::uint32_t rest = total - full * 43;  // the last line with its zero
  older.push_back(entry("LAST", "DAT", "1") + " " + std::string(rest - 44, 'x'));
  rig.write(lines(older), lines({header("C:\\BIG")}));
  return older.back();
}

// The table starts in the 192 KiB block from start-up and doubles into extended memory; only
// a location that memory cannot hold ends the run, when the line that does not fit comes.
TEST_F(PageFlow, ALocationThatMemoryCannotHoldEndsTheRun) {
  struct Case {
    std::uint32_t extended_kib;
    std::uint32_t location_bytes;  // the searched location's lines with their zero bytes
    bool fits;
  };
  const Case cases[] = {
      {0, 196608, true},                          // the start-up block, full to its last byte
      {0, 196609, false},                         // no extended memory at all
      {384, 196609, true},                        // one doubling
      {384, 393216, true}, {700, 393217, false},  // the next doubling takes 768 KiB
  };
  for (const Case& c : cases) {
    test::CompareRig rig{{.extended_kib = c.extended_kib}};
    overflow_pair(rig, c.location_bytes);
    rig.pick_both("1");  // the searched file's lines are loaded whatever the option
    if (!c.fits) rig.script.key(pc::keys::Esc);  // PRESS A KEY (Esc is not echoed)
    ASSERT_TRUE(rig.run(compare::compare_new));
    const std::string what = std::to_string(c.location_bytes) + " bytes";
    if (c.fits) {
      EXPECT_EQ(rig.state().table_end, c.location_bytes) << what;
      EXPECT_EQ(rig.row_text(2), "") << what;
      EXPECT_EQ(rig.script.bells(), 0) << what;
      EXPECT_TRUE(rig.dd.summary_pending) << what;
    } else {
      EXPECT_EQ(rig.row(2, {{"Over 4,500 (apx) files in a dir. ", 0x0C}, {" PRESS A KEY ", 0x70}}),
                "")
          << what;
      EXPECT_EQ(rig.script.bells(), 1) << what;
      EXPECT_FALSE(rig.dd.summary_pending) << what;
    }
  }
}

TEST_F(PageFlow, OptionScreens) {
  write(lines({header("C:\\")}), lines({header("C:\\"), header("C:\\N")}));
  // New: C and other keys draw the screen again; the keypad's 1 is option 1.
  script
      .check([](const pc::Video& video) {
        EXPECT_EQ(test::row_mismatch(video, 0, 0,
                                     {{" \"New\" (new additions) ", 0x70},
                                      {"    Note: \"x\" = number (\"DDx.REF\")", 0x0F}}),
                  "");
        EXPECT_EQ(test::row_mismatch(video, 9, 0,
                                     {{" 2", 0x0F},
                                      {" \"New\" locations (plus their files) and "
                                       "\"New\" files (\"Old LOC\")",
                                       0x0A}}),
                  "");
      })
      .type("C")
      .key(*pc::keys::keypad('1'))
      .key(pc::keys::Enter)
      .key(pc::keys::Down)
      .key(pc::keys::Enter);
  ASSERT_TRUE(run(compare::compare_new));
  EXPECT_TRUE(state().locations_only);
  EXPECT_EQ(row(2, {{"C:\\N", White}}), "");

  // Changed: C starts at once; other keys are ignored; Esc leaves without a pick.
  test::CompareRig changed;
  changed.write("", "");
  changed.script
      .check([](const pc::Video& video) {
        EXPECT_EQ(test::row_mismatch(video, 0, 0,
                                     {{" Changed files (usually due to modification) ", 0x5F}}),
                  "");
        EXPECT_EQ(test::row_mismatch(video, 4, 0,
                                     {{" C", 0x0F},
                                      {"ompare time, date, and length of the same files in the "
                                       "same location",
                                       0x0A}}),
                  "");
      })
      .type("1")
      .key(pc::keys::Esc);
  ASSERT_TRUE(changed.run(compare::compare_changed));
  EXPECT_EQ(changed.dd.searched_file_name[0], 0);
  EXPECT_FALSE(changed.dd.summary_pending);
}

TEST_F(PageFlow, EscAtTheNewerPickKeepsTheFirstName) {
  write("", "");
  dd.scanned_file_name[0] = 'Q';
  script.type("2").key(pc::keys::Down).key(pc::keys::Enter).key(pc::keys::Esc);
  ASSERT_TRUE(run(compare::compare_new));
  EXPECT_EQ(text_of(dd.searched_file_name), "DD2.REF");
  EXPECT_EQ(text_of(dd.scanned_file_name), "Q");
  EXPECT_FALSE(dd.summary_pending);
}

TEST_F(PageFlow, AFileThatCannotBeOpened) {
  write("", "");
  script.type("2").key(pc::keys::Enter).key(pc::keys::Down);
  // The first open (the SearchedFile) works, the second fails.
  script.check([this](const pc::Video&) { pc.dos.faults().fail(pc::DosCall::Open, 2); })
      .key(pc::keys::Enter)
      .key(pc::keys::Esc);  // PRESS A KEY
  ASSERT_TRUE(run(compare::compare_new));
  EXPECT_EQ(row(2, {{"Error Opening one of the selected files! ", 0x0C}, {" PRESS A KEY ", 0x70}}),
            "");
  EXPECT_EQ(script.bells(), 1);
  EXPECT_TRUE(dd.files.search.open);  // the menu cycle closes it
  EXPECT_FALSE(dd.files.list.open);
  EXPECT_FALSE(dd.summary_pending);
}

}  // namespace
