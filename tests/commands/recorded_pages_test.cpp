// A one-shot run records its result lines instead of drawing them, and the report takes them
// from the recorded cells. The screen capture stays the rule: every comparison is run again with
// its pages drawn and captured, as the menu does it, and the reports must be the same bytes, on
// every shape of pair the comparison benchmark times and on lines only the screen can tell
// (lines that scroll the page, run into row 24, begin with a blank or lack their end mark).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/no_keys.h"
#include "commands/unattended.h"
#include "listing_pair.h"
#include "one_shot_rig.h"
#include "pc/read_ahead.h"
#include "support/screen.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using data_area::CompareMode;

struct Run {
  CompareMode mode;
  bool locations_only;
  const char* name;
};
constexpr Run Runs[] = {{CompareMode::New, true, "N1"},
                        {CompareMode::New, false, "N2"},
                        {CompareMode::Missing, true, "M1"},
                        {CompareMode::Missing, false, "M2"},
                        {CompareMode::Changed, false, "D"}};

struct Outcome {
  commands::ComparisonResult result;
  std::string report;
  std::string row_2;  // of the screen the run leaves
};

Outcome compare(const test::TempDir& dir, const Run& run, bool drawn, std::uint32_t extended_kib) {
  const char* report = drawn ? "DRAWN.TXT" : "RECORDED.TXT";
  fs::remove(dir / report);
  commands::NoKeys frontend;
  pc::Pc pc(frontend, {.extended_kib = extended_kib, .current_directory = dir.str()});
  Outcome outcome;
  outcome.result = commands::compare_unattended(pc, {.mode = run.mode,
                                                     .locations_only = run.locations_only,
                                                     .older = "DD1.REF",
                                                     .newer = "DD2.REF",
                                                     .report = report,
                                                     .drawn = drawn});
  outcome.row_2 = test::row_text(pc.video, 2);
  if (fs::exists(dir / report)) outcome.report = dir.read(report);
  return outcome;
}

// Every run on DD1.REF and DD2.REF of `dir`, recorded and drawn. `direct`: the recorded run's
// last page went in from its cells (the run leaves it undrawn).
void expect_drawn_reports(const test::TempDir& dir, const std::string& shape, bool direct = true,
                          commands::Ending ending = commands::Ending::Completed,
                          std::uint32_t extended_kib = 4 * 1024 * 1024 - 1024) {
  for (const Run& run : Runs) {
    SCOPED_TRACE(shape + ", " + run.name);
    const Outcome recorded = compare(dir, run, false, extended_kib);
    const Outcome drawn = compare(dir, run, true, extended_kib);
    EXPECT_EQ(drawn.result.ending, ending);
    EXPECT_EQ(recorded.result.ending, drawn.result.ending);
    EXPECT_EQ(recorded.result.counts.locations, drawn.result.counts.locations);
    EXPECT_EQ(recorded.result.counts.files, drawn.result.counts.files);
    EXPECT_EQ(recorded.result.counts.changed, drawn.result.counts.changed);
    EXPECT_TRUE(recorded.report == drawn.report)
        << recorded.report.size() << " bytes recorded, " << drawn.report.size() << " drawn";
    if (direct && drawn.result.ending == commands::Ending::Completed && !drawn.row_2.empty()) {
      EXPECT_EQ(recorded.row_2, "");
    }
  }
}

void write_shape(const test::TempDir& dir, const bench::PairShape& shape) {
  bench::write_pair((dir / "DD1.REF").string(), (dir / "DD2.REF").string(), shape);
}

TEST(RecordedPages, GiveTheDrawnReportsOnTheBenchmarksShapes) {
  test::TempDir dir;
  write_shape(dir, {.files = 20000});
  expect_drawn_reports(dir, "1% changed");

  write_shape(dir, {.files = 5000, .changed = 0.5, .added = 0, .removed = 0});
  expect_drawn_reports(dir, "half changed");

  write_shape(
      dir, {.files = 4000, .files_per_location = 4000, .locations_per_top = 0, .long_names = true});
  expect_drawn_reports(dir, "one directory of long names");

  for (const bool malformed : {false, true}) {
    write_shape(dir, {.files = 3000,
                      .files_per_location = 3000,
                      .locations_per_top = 0,
                      .changed = 1.0,
                      .added = 0,
                      .removed = 0,
                      .malformed = malformed});
    expect_drawn_reports(dir, malformed ? "column 12 not blank" : "every file changed");
  }

  write_shape(dir, {.files = 3000, .changed = 0, .added = 0, .removed = 0});
  expect_drawn_reports(dir, "identical");

  // Every location and file new (and, swapped, missing) against a file of one location.
  const std::string many = dir.read("DD1.REF");
  const std::string one = "Directory of C:\\A\r\nONE      DAT             1 01-01-98 12:00a\r\n";
  dir.write("DD1.REF", one);
  dir.write("DD2.REF", many);
  expect_drawn_reports(dir, "every new");
  dir.write("DD1.REF", many);
  dir.write("DD2.REF", one);
  expect_drawn_reports(dir, "every missing");

  // A location that outgrows the table ends the run, after pages of new ones in a New run
  // (flushed to the report as they fill).
  std::string big = "Directory of C:\\ZBIG\r\n";
  for (int f = 0; f < 8000; ++f) {
    big += "B" + std::to_string(10000 + f) + "   DAT             1 01-01-98 12:00a long name\r\n";
  }
  dir.write("DD1.REF", one + "Directory of C:\\Y\r\n" + big);
  dir.write("DD2.REF", many + big);
  expect_drawn_reports(dir, "out of table", true, commands::Ending::TableOverflow, 0);
}

std::string file_line(const std::string& name, int size, const std::string& tail = "") {
  std::string line = name;
  line.resize(12, ' ');
  const std::string digits = std::to_string(size);
  return line + std::string(14 - digits.size(), ' ') + digits + " 01-02-99 11:59a" + tail;
}

// Lines of every length around the rows' ends, locations long enough to scroll a page, file
// lines without a colon or with one only in their long name, backslashes and full stops in
// long names, locations with blanks at their end or start, an empty location (a row that begins
// with a blank ends the capture of its page): each page ends somewhere else.
TEST(RecordedPages, GiveTheDrawnReportsWhereOnlyTheScreenTellsThem) {
  test::TempDir dir;
  const std::string first_file = file_line("FIRST    DAT", 1) + "\r\n";
  std::string older = "Directory of  :\\L0998\r\n" + first_file;
  std::string newer = "Directory of \r\nDirectory of  :\\L0999\r\n" + first_file;
  for (int l = 0; l < 120; ++l) {
    const std::string location = "C:\\L" + std::to_string(1000 + l) +
                                 (l % 4 == 1 ? "\\" + std::string(60 + l * 7 % 230, 'p') : "") +
                                 (l % 9 == 4 ? "   " : "");
    const bool shared = l % 3 != 0;
    const std::string header = "Directory of " + location + "\r\n";
    if (shared || l % 2 == 0) older += header;
    if (shared || l % 2 == 1) newer += header;
    for (int f = 0; f < 1 + l % 5; ++f) {
      const std::string name = "F" + std::to_string(f) + "      DAT";
      std::string tail;
      if ((l + f) % 4 == 0) tail = " " + std::string(22 + (l * 13 + f) % 200, 'n');
      if ((l + f) % 7 == 3) tail = " long.name\\with.stops " + std::string(l % 90, 'x');
      std::string line = file_line(name, 100 + f, tail);
      if ((l + f) % 11 == 5) line = "NOCOLON " + std::string(20 + l % 150, 'c');
      older += line + "\r\n";
      newer += ((l + f) % 2 == 0 ? file_line(name, 200 + f, tail) : line) + "\r\n";
      if ((l + f) % 3 == 0) newer += file_line("G" + std::to_string(f), 7, tail) + "\r\n";
    }
  }
  dir.write("DD1.REF", older);
  dir.write("DD2.REF", newer);
  expect_drawn_reports(dir, "odd lines", false);
  // The same without the lines that end the first page's capture.
  dir.write("DD1.REF", older.substr(older.find("Directory of C:")));
  dir.write("DD2.REF", newer.substr(newer.find("Directory of C:")));
  expect_drawn_reports(dir, "odd lines from the first page on", false);
}

// The command line reads its two inputs ahead of the run; the runs above open them by name and
// read them when asked. The reports are the same bytes, on files large enough to be read ahead.
TEST(RecordedPages, InputsReadAheadGiveTheSameReports) {
  test::TempDir dir;
  write_shape(dir, {.files = 110000, .changed = 0.3});
  ASSERT_GT(fs::file_size(dir / "DD1.REF"), pc::ReadAhead::WorthBytes);
  const std::pair<::Run, const char*> commands[] = {
      {Runs[1], "new"}, {Runs[3], "missing"}, {Runs[4], "changed"}};
  for (const auto& [run, command] : commands) {
    SCOPED_TRACE(command);
    const Outcome asked = compare(dir, run, false, 4 * 1024 * 1024 - 1024);
    const test::Shot shot = test::run_shot(dir, {command, "DD1.REF", "DD2.REF", "-o", "AHEAD.TXT"});
    EXPECT_EQ(shot.status, 1) << shot.err;
    EXPECT_TRUE(dir.read("AHEAD.TXT") == asked.report);
  }
}

}  // namespace
