// Comparisons of the trees users compare, on real files, through the one-shot commands and the
// menu: a file's key matches only the start of a line (sh beside bash, cc beside gcc, LOG
// beside SYSLOG), a report names a location whole (blanks and all, also past column 79), and
// the bytes of a listing that the screen writer takes as controls in its own texts reach the
// screen and the report as the characters they are.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "one_shot_rig.h"

namespace {

struct File {
  std::string name, ext, size, tail;  // tail: a long name after the time, as scantree writes
};

// A file line in reference form, up to the end of its time 42 characters.
std::string entry(const File& file) {
  char line[64];
  std::snprintf(line, sizeof line, "%-8s %-3s%14s %s %6s", file.name.c_str(), file.ext.c_str(),
                file.size.c_str(), "01-02-99", "3:04p");
  return line + file.tail;
}
std::string head(const File& file) {
  return entry(file).substr(0, 42);
}

struct Location {
  std::string path;
  std::vector<File> files;
};

std::string reference_file(const std::vector<Location>& locations) {
  std::string text;
  for (const Location& location : locations) {
    text += "Directory of " + location.path + "\r\n";
    for (const File& file : location.files) text += entry(file) + "\r\n";
  }
  return text;
}

struct Mode {
  std::vector<std::string> words;
  char letter, option;  // the same run from the menu
  std::string title;
};
const Mode NewLocations{{"new", "-l"}, 'N', '1', "\"New\" Locations Only"};
const Mode New{{"new"}, 'N', '2', "\"New\" Locations (unless \"Old LOC\") & Files"};
const Mode MissingLocations{{"missing", "-l"}, 'M', '1', "Missing Locations Only"};
const Mode Missing{{"missing"}, 'M', '2', "Missing Locations (and their Files) and Files"};
const Mode Changed{{"changed"}, 'D', 'C', "Changed Files"};

struct Expected {
  const Mode* mode;
  std::vector<std::string> lines;  // the report's lines below its title
};

struct Scenario {
  const char* what;
  std::vector<Location> older, newer;
  std::vector<Expected> reports;
};

std::string report_text(const Expected& expected) {
  std::string text = expected.mode->title + "\r\n\r\n";
  for (const std::string& line : expected.lines) text += line + "\r\n";
  return text;
}

// A Linux bin directory whose extension-less names stand inside each other, beside DOS names
// of a DOS 6.22 hard disk.
Scenario bin_directory() {
  const File bash{"BASH", "", "1,396", " bash"}, bash_grown{"BASH", "", "1,400", " bash"};
  const File gawk{"GAWK", "", "598,224", " gawk"}, gcc{"GCC", "", "904", " gcc"};
  const File xyz{"X^Y`Z", "", "7", " X^Y`Z"}, z{"Z", "", "7", " z"};
  const File awk{"AWK", "", "598,224", " awk"}, cc{"CC", "", "904", " cc"};
  const File sh{"SH", "", "1,396", " sh"};
  const File edit{"EDIT", "COM", "413", ""}, syslog{"SYSLOG", "", "68,452", ""};
  const File log{"LOG", "", "136,904", ""};
  Scenario s{"bin", {}, {}, {}};
  s.older = {{"C:\\DOS", {edit, syslog}}, {"C:\\usr\\bin", {bash, gawk, gcc, xyz, z}}};
  s.newer = {{"C:\\DOS", {edit, log, syslog}},
             {"C:\\usr\\bin", {awk, bash_grown, cc, gawk, sh, xyz}}};
  s.reports = {
      {&NewLocations, {}},
      {&New, {"Old LOC C:\\DOS", head(log), "Old LOC C:\\usr\\bin", head(awk), head(cc), head(sh)}},
      {&MissingLocations, {}},
      {&Missing, {"Old LOC C:\\usr\\bin", head(gcc), head(z)}},
      {&Changed, {"Old LOC C:\\usr\\bin", entry(bash_grown) + " 4 bytes dif"}},
  };
  return s;
}

// Folders with blanks in their names, one so deep that its "Old LOC " heading has a blank in
// column 79 and runs on into the next row.
Scenario blanks_in_locations() {
  std::string deep = "C:\\srv\\Projects\\Client Work\\";
  while (deep.size() + 8 < 79) deep += 'x';
  deep += " Final Reports";
  const File readme{"README", "TXT", "100", ""}, budget{"BUDGET", "ODS", "18,432", " budget.ods"};
  const File budget_grown{"BUDGET", "ODS", "20,480", " budget.ods"};
  const File letter{"LETTER", "ODT", "9,000", " letter.odt"};
  const File holiday{"HOLIDAY", "JPG", "2,000,000", " holiday.jpg"};
  const File song{"SONG", "MP3", "4,000,000", " song.mp3"};
  const File plan{"PLAN", "TXT", "10", ""}, plan_grown{"PLAN", "TXT", "12", ""};
  const File notes{"NOTES", "TXT", "5", ""};
  Scenario s{"blanks", {}, {}, {}};
  s.older = {{"C:\\srv", {readme}},
             {"C:\\srv\\My Documents", {budget}},
             {"C:\\srv\\My Pictures", {holiday}},
             {deep, {plan}}};
  s.newer = {{"C:\\srv", {readme}},
             {"C:\\srv\\My Documents", {budget_grown, letter}},
             {"C:\\srv\\My Music", {song}},
             {deep, {notes, plan_grown}}};
  s.reports = {
      {&NewLocations, {"C:\\srv\\My Music"}},
      {&New,
       {"Old LOC C:\\srv\\My Documents", head(letter), "C:\\srv\\My Music", head(song),
        "Old LOC " + deep, head(notes)}},
      {&MissingLocations, {"C:\\srv\\My Pictures"}},
      {&Missing, {"C:\\srv\\My Pictures", head(holiday)}},
      {&Changed,
       {"Old LOC C:\\srv\\My Documents", entry(budget_grown) + " 2,048 bytes dif",
        "Old LOC " + deep, entry(plan_grown) + " 2 bytes dif"}},
  };
  return s;
}

// A folder ending in Alt-255 (FFh) with names holding the other control bytes of the screen
// writer's texts, and a long name holding FFh, FEh, FDh and EAh.
Scenario control_bytes_in_names() {
  const File readme{"README", "TXT", "100", ""};
  const File readme_grown{"README", "TXT", "164", " r\xFF\xFE\xFD\xEA.txt"};
  const std::vector<File> added{{"ALT\xFF", "TXT", "1", ""},
                                {"A\xFE"
                                 "B",
                                 "", "2", ""},
                                {"C\xFD"
                                 "D",
                                 "", "3", ""},
                                {"E\xEA"
                                 "F",
                                 "\xEB", "4", ""},
                                {"G\xEC"
                                 "H",
                                 "\xED", "5", ""},
                                {"I\xFCJ", "", "6", ""}};
  const std::string zeta = "C:\\srv\\Zeta\xFF";
  Scenario s{"control bytes", {}, {}, {}};
  s.older = {{"C:\\srv", {readme}}};
  s.newer = {{"C:\\srv", {readme_grown}}, {zeta, added}};
  std::vector<std::string> new_lines{zeta};
  for (const File& file : added) new_lines.push_back(head(file));
  s.reports = {
      {&NewLocations, {zeta}},
      {&New, new_lines},
      {&MissingLocations, {}},
      {&Missing, {}},
      {&Changed, {"Old LOC C:\\srv", entry(readme_grown) + " 64 bytes dif"}},
  };
  return s;
}

void write_pair(const test::TempDir& dir, const Scenario& s) {
  dir.write("DD1.REF", reference_file(s.older));
  dir.write("DD2.REF", reference_file(s.newer));
}

TEST(RealTrees, ComparisonsReportWhatChangedInFull) {
  for (const Scenario& s : {bin_directory(), blanks_in_locations(), control_bytes_in_names()}) {
    test::TempDir dir;
    write_pair(dir, s);
    for (const Expected& expected : s.reports) {
      SCOPED_TRACE(std::string(s.what) + ": " + expected.mode->title);
      std::vector<std::string> args = expected.mode->words;
      args.insert(args.end(), {"DD1.REF", "DD2.REF"});
      const test::Shot shot = test::run_shot(dir, args);
      EXPECT_EQ(shot.status, expected.lines.empty() ? 0 : 1) << shot.err;
      EXPECT_EQ(shot.out, report_text(expected));
    }
  }
}

// The menu's R report of the same runs: all six new files of the folder ending in FFh reach
// it, as its totals count them.
TEST(RealTrees, TheMenusReportsKeepControlBytesAsCharacters) {
  const Scenario s = control_bytes_in_names();
  test::TempDir dir;
  write_pair(dir, s);
  for (const Expected& expected : s.reports) {
    SCOPED_TRACE(expected.mode->title);
    EXPECT_EQ(test::menu_report(dir, expected.mode->letter, expected.mode->option, 0, 1),
              report_text(expected));
  }
  EXPECT_EQ(test::run_shot(dir, {"new", "DD1.REF", "DD2.REF"}).err,
            "driftdet: 1 new location, 6 new files\n");
}

}  // namespace
