// Whole comparison runs with the report on, through the keys of the program: the report
// equals the result lines of the run, page after page, cut as the capture rules cut them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/driftdet_rig.h"
#include "support/screen.h"

namespace {
using pc::keys::Down;
using pc::keys::Enter;
using pc::keys::Space;

struct File {
  std::string name;
  std::string size;
  std::string tail;  // text after the time, as a long file name
};
struct Location {
  std::string path;
  std::vector<File> files;
};
using Snapshot = std::vector<Location>;

// A file line in reference form: its text up to the end of the time is 42 characters.
std::string entry(const File& file) {
  char line[64];
  std::snprintf(line, sizeof line, "%-8s %-3s%14s %s %6s", file.name.c_str(), "TXT",
                file.size.c_str(), "01-02-99", "3:04p");
  return line + file.tail;
}

std::string reference_file(const Snapshot& snapshot) {
  std::string text;
  for (const Location& location : snapshot) {
    text += "Directory of " + location.path + "\r\n";
    for (const File& file : location.files) text += entry(file) + "\r\n";
  }
  return text;
}

std::string number(int n, int width) {
  std::string digits = std::to_string(n);
  return std::string(width - digits.size(), '0') + digits;
}

// A tail that makes every third added line longer than a row, and one exactly 80 long.
std::string tail_of(int i) {
  if (i % 3 == 0) return " a long name: that wraps onto the next row of the screen " + number(i, 4);
  if (i % 7 == 1) return " " + std::string(80 - 43, 'n');
  return "";
}

// Older and newer snapshot of a New run, and the New run's report lines. The locations of
// the older one gain files; new locations follow, the last with an 80-character line.
struct Scenario {
  Snapshot older, newer;
  std::vector<std::string> lines;  // the report lines, title excluded
};

Scenario grown(int locations, int added_per_location, int new_locations) {
  Scenario s;
  int added = 0;
  for (int l = 0; l < locations; ++l) {
    Location old_one{"C:\\OLD" + number(l, 4), {}};
    for (int f = 0; f < 6; ++f) old_one.files.push_back({"F" + number(f, 3), "1,024", ""});
    Location new_one = old_one;
    s.lines.push_back("Old LOC " + old_one.path);
    for (int f = 0; f < added_per_location; ++f, ++added) {
      const File file{"A" + number(f, 3), "12,345", tail_of(added)};
      new_one.files.push_back(file);
      s.lines.push_back(entry(file).substr(0, 42));
    }
    s.older.push_back(old_one);
    s.newer.push_back(new_one);
  }
  for (int l = 0; l < new_locations; ++l) {
    Location location{"C:\\PLUS" + number(l, 3), {}};
    if (l == new_locations - 1) location.path = "C:\\Q" + std::string(76, 'q');  // 80 long
    s.lines.push_back(location.path);
    for (int f = 0; f < 7; ++f, ++added) {
      const File file{"N" + number(f, 3), "7", tail_of(added)};
      location.files.push_back(file);
      s.lines.push_back(entry(file).substr(0, 42));
    }
    s.newer.push_back(location);
  }
  return s;
}

std::string joined(const std::string& title, const std::vector<std::string>& lines) {
  std::string text = title + "\r\n\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

const std::string NewTitle = "\"New\" Locations (unless \"Old LOC\") & Files";
const std::string MissingTitle = "Missing Locations (and their Files) and Files";

struct ReportRun : test::ShellTest {
  // R, the path and Enter; then a run of `command` (menu letter and option) over DD1.REF
  // (older) and DD2.REF (newer). `ended` checks the screen at the pause after the run.
  ReportRun& report_to(std::string_view path) {
    script.type("R").type(path).key(Enter);
    return *this;
  }
  ReportRun& run_with_report(std::string_view command, bool same_file = false) {
    script.type(command).key(Enter);
    if (!same_file) script.key(Down);
    script.key(Enter);
    script.check([this](const pc::Video& video) {
      ++runs_ended;
      const std::string dump = pc::screen_dump(video);
      EXPECT_NE(dump.find(" A report file was created,  PRESS A KEY"), std::string::npos) << dump;
      EXPECT_EQ(dump.find("Press C to continue"), std::string::npos) << dump;
    });
    script.key(Space).key(Space);  // the pause, then the totals page
    return *this;
  }
  ReportRun& menu_reads(std::string answer) {
    script.check(
        [answer](const pc::Video& video) { EXPECT_EQ(test::text_at(video, 17, 35, 3), answer); });
    return *this;
  }
  // The run stops with the create-error message; a key answers its pause.
  void create_error_shown() {
    script.check([](const pc::Video& video) {
      const std::string dump = pc::screen_dump(video);
      EXPECT_NE(dump.find("Error creating \"DDx.REF\" or report file  PRESS A KEY"),
                std::string::npos)
          << dump;
    });
    script.key(Space);
  }
  void finish() {
    script.type("X");
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(script.empty());
  }
  int runs_ended = 0;
};

TEST_F(ReportRun, ANewRunOverManyPages) {
  const Scenario s = grown(30, 5, 20);
  ASSERT_GT(s.lines.size(), 300u);
  dir.write("DD1.REF", reference_file(s.older));
  dir.write("DD2.REF", reference_file(s.newer));
  report_to("NEW.TXT").menu_reads("YES").run_with_report("N2").menu_reads("NO ").finish();
  EXPECT_EQ(runs_ended, 1);
  EXPECT_EQ(dir.read("NEW.TXT"), joined(NewTitle, s.lines));
}

TEST_F(ReportRun, AMissingRunOverManyPages) {
  // The older snapshot is the bigger one: everything the New scenario adds is missing.
  const Scenario s = grown(25, 6, 15);
  dir.write("DD1.REF", reference_file(s.newer));
  dir.write("DD2.REF", reference_file(s.older));
  report_to("MISSING.TXT").run_with_report("M2").finish();
  EXPECT_EQ(dir.read("MISSING.TXT"), joined(MissingTitle, s.lines));
}

TEST_F(ReportRun, LocationsOnlyRuns) {
  const Scenario s = grown(3, 2, 30);
  std::vector<std::string> locations;
  for (int l = 0; l < 30; ++l) locations.push_back(s.newer[3 + l].path);
  dir.write("DD1.REF", reference_file(s.older));
  dir.write("DD2.REF", reference_file(s.newer));
  report_to("ONLY.TXT").run_with_report("N1").finish();
  EXPECT_EQ(dir.read("ONLY.TXT"), joined("\"New\" Locations Only", locations));
}

TEST_F(ReportRun, AChangedRunOverManyPages) {
  Snapshot older, newer;
  std::vector<std::string> lines;
  for (int l = 0; l < 40; ++l) {
    Location old_one{"C:\\DIR" + number(l, 3) + "\\SUB.X", {}};
    Location new_one = old_one;
    lines.push_back("Old LOC " + old_one.path);
    for (int f = 0; f < 8; ++f) {
      const File before{"F" + number(f, 3), "1,000", ""};
      File after = before;
      after.size = f % 2 == 0 ? "3,500" : "1,000";
      if (f % 4 == 1) after.tail = " grown name " + std::string(40, 'g');  // wraps the row
      old_one.files.push_back(before);
      new_one.files.push_back(after);
      if (f % 4 == 3) continue;  // the same in both
      const std::string difference = f % 2 == 0 ? "2,500" : "0";
      lines.push_back(entry(after) + " " + difference + " bytes dif");
    }
    older.push_back(old_one);
    newer.push_back(new_one);
  }
  dir.write("DD1.REF", reference_file(older));
  dir.write("DD2.REF", reference_file(newer));
  report_to("CHANGED.TXT").run_with_report("DC").finish();
  EXPECT_EQ(dir.read("CHANGED.TXT"), joined("Changed Files", lines));
}

TEST_F(ReportRun, ARunThatFindsNothingGivesTheTitleAndAnEmptyLine) {
  dir.write("DD1.REF", reference_file(grown(3, 0, 0).older));
  report_to("NOTHING.TXT").run_with_report("N2", true).finish();
  EXPECT_EQ(dir.read("NOTHING.TXT"), NewTitle + "\r\n\r\n");
}

TEST_F(ReportRun, AReportInAMissingFolderAbandonsTheRunAndKeepsTheReportOn) {
  const Scenario s = grown(2, 2, 2);
  dir.write("DD1.REF", reference_file(s.older));
  dir.write("DD2.REF", reference_file(s.newer));
  report_to("NOFOLDER\\R.TXT");
  script.type("N2").key(Enter).keys({Down, Enter});
  create_error_shown();
  menu_reads("YES").finish();
  EXPECT_EQ(script.bells(), 1);
  EXPECT_FALSE(dir.exists("NOFOLDER"));
}

// The report is never one of the two files the run reads, under any name: another spelling of
// the older one, or a hard link to the newer one.
TEST_F(ReportRun, AReportNamingAFileOfTheRunIsRefusedAndTheFileKept) {
  const Scenario s = grown(2, 2, 2);
  dir.write("DD1.REF", reference_file(s.older));
  dir.write("DD2.REF", reference_file(s.newer));
  std::filesystem::create_hard_link(dir / "DD2.REF", dir / "LINK.TXT");
  for (const std::string& path :
       {"..\\" + dir.path().filename().string() + "\\dd1.ref", std::string("LINK.TXT")}) {
    script.type("R").type(path).key(Enter);
    script.type("Y");  // "File exist, replace it?"
    script.type("N2").key(Enter).keys({Down, Enter});
    create_error_shown();
    menu_reads("YES");
  }
  finish();
  EXPECT_EQ(dir.read("DD1.REF"), reference_file(s.older));
  EXPECT_EQ(dir.read("DD2.REF"), reference_file(s.newer));
}

TEST_F(ReportRun, AFullDiskAbandonsTheRunAndTheNextRunWritesTheWholeReportAgain) {
  // Enough result lines for OutputBlock to be written out during the run.
  const Scenario s = grown(100, 14, 40);
  const std::string report = joined(NewTitle, s.lines);
  ASSERT_GT(report.size(), 70000u);
  dir.write("DD1.REF", reference_file(s.older));
  dir.write("DD2.REF", reference_file(s.newer));
  pc.dos.faults().fail(pc::DosCall::Write);  // the first write gets half of its bytes out
  report_to("R.TXT");
  script.type("N2").key(Enter).keys({Down, Enter});
  std::size_t written = 0;
  script.check([&](const pc::Video& video) {
    const std::string dump = pc::screen_dump(video);
    EXPECT_NE(dump.find("Error Writing to \"DDx.REF\" or report file  PRESS A KEY"),
              std::string::npos)
        << dump;
    written = dir.read("R.TXT").size();
  });
  script.key(Space);
  menu_reads("YES");
  run_with_report("N2").menu_reads("NO ").finish();
  EXPECT_GT(written, 29000u);
  EXPECT_LT(written, 33000u);
  EXPECT_EQ(dir.read("R.TXT"), report);
}

}  // namespace
