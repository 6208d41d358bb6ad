// The run summary: the pause or the report note, then the totals page of each kind of run.
#include "shell/run_summary.h"

#include <gtest/gtest.h>

#include "support/driftdet_rig.h"
#include "support/screen.h"

namespace {

using data_area::CompareMode;

// The rig is built with its default arguments, so start_up has already run on dd when a test body
// begins and show_run_summary can be called directly.
struct RunSummary : ::testing::Test, test::DriftdetRig {
  // Puts dd into the state a finished run leaves behind: the mode, the counts and the pending
  // flag. Call it before show_run_summary, which draws nothing while the flag is unset.
  void ended(CompareMode mode, bool locations_only, std::uint32_t locations, std::uint32_t files,
             std::uint32_t changed) {
    dd.summary_pending = true;
    dd.command.run.compare_mode = mode;
    dd.command.run.locations_only = locations_only;
    dd.command.run.location_count = locations;
    dd.command.run.file_count = files;
    dd.command.run.changed_count = changed;
    // The tests expect the pause or the report note on row 6, one row below this cursor, so the
    // two numbers go together.
    dd.console.set_cursor(5, 0);  // below the last result line
  }
  std::string row(int r, int column, const std::vector<test::Run>& runs) const {
    return test::row_mismatch(pc.video, r, column, runs);
  }
};

// The high digit of a text attribute is the background, the low one the foreground: 0x0F is white
// on black, 0x03 cyan on black, 0x70 black on light grey.
constexpr std::uint8_t Count = 0x0F, Words = 0x03, Prompt = 0x70;

TEST_F(RunSummary, TotalsPages) {
  struct Page {
    CompareMode mode;
    bool locations_only;
    std::string title;
    std::uint8_t title_attribute;
    int column;                                               // where the counts begin
    std::vector<std::pair<std::string, std::string>> counts;  // count, words
  };
  const std::vector<Page> pages{
      {CompareMode::New,
       true,
       " New Locations (Only) Report ",
       0x30,
       0,
       {{"12", " New Location/s"}}},
      {CompareMode::New,
       false,
       " New Locations and \"New\" (New Additions) Files Report ",
       0x30,
       1,
       {{"12", " New Location/s"}, {"70000", " New (New Additions) File/s"}}},
      {CompareMode::Missing,
       true,
       " Missing Locations (Only) Report ",
       0x30,
       0,
       {{"12", " Missing Location/s"}}},
      {CompareMode::Missing,
       false,
       " Missing Locations and Missing Files Report ",
       0x30,
       1,
       {{"12", " Missing Location/s"}, {"70000", " Missing File/s"}}},
      {CompareMode::Changed,
       true,  // not used by Changed
       " Changed Files in same Location (Time, Date, or Length mis-matched) ",
       0x5F,
       1,
       {{"65536", " File/s changed"}}},
  };
  for (const Page& page : pages) {
    // Each page gets a rig of its own, so no screen content, key or flag carries over from the
    // page before; the fixture's dd stays unused here.
    test::DriftdetRig rig;
    rig.dd.summary_pending = true;
    // This replaces the whole run record and resets the fields it doesn't name, so the counts have
    // to be set after it.
    rig.dd.command.run = {.compare_mode = page.mode, .locations_only = page.locations_only};
    rig.dd.command.run.location_count = 12;
    rig.dd.command.run.file_count = 70000;  // counted and shown in full
    // 65536 and 70000 don't fit in 16 bits: counters cut to that width would show 0 and 4464.
    rig.dd.command.run.changed_count = 65536;
    rig.script.type(" ").check([&](const pc::Video& video) {
      EXPECT_EQ(test::row_mismatch(video, 0, 0, {{page.title, page.title_attribute}}), "");
      // Counts start on row 2 and take every second row, and the prompt follows in the same step:
      // row 4 after one count, row 6 after two.
      int r = 2;
      for (const auto& [count, words] : page.counts) {
        std::vector<test::Run> runs{{count, Count}, {words, Words}};
        if (page.mode == CompareMode::Changed)
          runs.push_back({" (usually due to modification)", 0x07});
        EXPECT_EQ(test::row_mismatch(video, r, page.column, runs), "") << page.title;
        r += 2;
      }
      EXPECT_EQ(test::row_mismatch(video, r, 1, {{" PRESS A KEY ", Prompt}}), "");
      EXPECT_EQ(test::row_text(video, 1), "");
    });
    rig.script.key(pc::keys::Esc);
    shell::show_run_summary(rig.dd);
  }
}

TEST_F(RunSummary, ThePauseBeforeTheTotals) {
  ended(CompareMode::New, false, 0, 0, 0);
  script
      .check([](const pc::Video& video) {
        EXPECT_EQ(test::row_mismatch(video, 6, 0, {{"  Press space bar for report  ", Prompt}}),
                  "");
      })
      .type("xC")
      .key(pc::keys::Enter)  // ignored
      .type(" ")
      .check([](const pc::Video& video) {
        // A run that found nothing shows zeros.
        EXPECT_EQ(test::row_mismatch(video, 2, 1, {{"0", Count}, {" New Location/s", Words}}), "");
        EXPECT_EQ(
            test::row_mismatch(video, 4, 1, {{"0", Count}, {" New (New Additions) File/s", Words}}),
            "");
      })
      .key(pc::keys::Esc);
  shell::show_run_summary(dd);
  // An empty script shows that the pause held: had x ended it, C would have closed the totals page
  // and the later keys would be left over.
  EXPECT_TRUE(script.empty());
}

TEST_F(RunSummary, EscAtThePauseSkipsTheTotals) {
  ended(CompareMode::Missing, false, 3, 4, 0);
  script.key(pc::keys::Esc);
  EXPECT_TRUE(left_to_menu(shell::show_run_summary));
  // Leaving by exception must still clear the flag, or the same summary would come up again at the
  // next call.
  EXPECT_FALSE(dd.summary_pending);
  EXPECT_EQ(test::text_at(pc.video, 6, 0, 30), "  Press space bar for report  ");
}

TEST_F(RunSummary, NothingWithoutAPendingSummary) {
  shell::show_run_summary(dd);  // no key is read
  EXPECT_EQ(test::row_text(pc.video, 0), "");
}

TEST_F(RunSummary, WithTheReportTheTotalsFollowWhateverTheKey) {
  ended(CompareMode::Changed, false, 0, 0, 2);
  // The switch selects the note about the report file in place of the pause. Esc at the note leads
  // on to the totals, while Esc at the pause leaves for the menu.
  dd.report_switch = true;
  const std::string path = "REPORT.TXT";
  std::copy(path.begin(), path.end(), dd.report_path.begin());
  script
      .check([](const pc::Video& video) {
        EXPECT_EQ(test::row_mismatch(video, 6, 0,
                                     {{" A report file was created,  PRESS A KEY ", Prompt}}),
                  "");
      })
      .key(pc::keys::Esc)
      .check([](const pc::Video& video) {
        EXPECT_EQ(test::row_mismatch(video, 2, 1,
                                     {{"2", Count},
                                      {" File/s changed", Words},
                                      {" (usually due to modification)", 0x07}}),
                  "");
      })
      .key(pc::keys::Esc);
  shell::show_run_summary(dd);
  EXPECT_FALSE(dd.report_switch);                              // the next menu shows NO
  EXPECT_EQ(dir.read("REPORT.TXT"), "Changed Files\r\n\r\n");  // the page had no result row
}

}  // namespace
