// Locations whose lines are the very bytes in both files are passed over whole, and the older
// file's lines go into the table only when a scanned line is looked up, from where they stand
// in the piece when they are in reference form. The answer must be the one of reading every
// line: the same pair run again with one file's file lines in the listing's layout (the date
// one column further on, which compacting undoes) can take none of the short cuts and is the
// oracle, the newer file's and the older's in turn. Report and screen (spinner included) must
// agree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/driftdet_rig.h"
#include "support/screen.h"

namespace {
using pc::keys::Down;
using pc::keys::Enter;
using pc::keys::Space;

std::string number(int n) {
  std::string digits = std::to_string(n);
  return std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
}

// A file line in reference form, its size and time varied by `seed`.
std::string entry(const std::string& name, int seed, const std::string& tail = "") {
  std::string size = std::to_string(1000 + seed * 37 % 90000);
  std::string line = name;
  line.resize(8, ' ');
  line += " TXT" + std::string(14 - size.size(), ' ') + size + " 01-02-99 " +
          (seed % 2 == 0 ? " 3:04p" : "11:59a");
  return line + tail;
}

// The same line as a DIR listing may lay it out: one more blank before the date.
std::string listing_layout(const std::string& line) {
  if (line.size() < 28 || line.compare(0, 9, "Directory") == 0 || line[0] == ' ' ||
      line[8] != ' ' || line.find("<DIR>") != std::string::npos) {
    return line;
  }
  return line.substr(0, 27) + " " + line.substr(27);
}

struct Pair {
  std::vector<std::string> older, newer;
};

// Many locations of every shape: identical ones, ones with a file grown, added or removed
// near their start, middle or end (some with the end of a line as a file of its own behind), empty
// ones, ones with lines that are no file lines, ones larger than a piece read at a time, locations
// in one file only, and file lines ahead of the first header. Long lines make locations straddle
// the pieces of both readers.
Pair make_pair() {
  Pair pair;
  for (int i = 0; i < 3; ++i) {
    pair.older.push_back(entry("EARLY" + std::to_string(i), i));
    pair.newer.push_back(entry("EARLY" + std::to_string(i), i + (i == 1)));
  }
  for (int l = 0; l < 600; ++l) {
    const std::string header = "Directory of C:\\D" + number(l) + "\\SUB";
    const bool only_older = l % 53 == 7;
    const bool only_newer = l % 47 == 9;
    if (!only_newer) pair.older.push_back(header);
    if (!only_older) pair.newer.push_back(header);
    const int files = l == 300 ? 900 : l * 37 % 61;
    const int change = l % 3 == 0 ? -1 : l * 13 % (files + 1);
    for (int f = 0; f < files; ++f) {
      std::string tail = (l + f) % 9 == 0 ? " " + std::string(70 + f % 60, 'x') : "";
      if ((l + f) % 13 == 4) tail = " a\rCR inside";  // the text ends at the CR
      const std::string line = entry("F" + number(f), l + f, tail);
      if (f == 4 && l % 5 == 1) {
        const std::string dir = "SUBDIR" + std::to_string(f) + "       <DIR>  01-02-99  3:04p";
        if (!only_newer) pair.older.push_back(dir);
        if (!only_older) pair.newer.push_back(dir);
      }
      if (f == 6 && l % 7 == 2) {
        if (!only_newer) pair.older.push_back("");
        if (!only_older) pair.newer.push_back("");
      }
      if (!only_newer) pair.older.push_back(line);
      if (only_older) continue;
      if (f != change) {
        // Lines behind a change are passed over up to a line that is the end of the one
        // behind it (a file the older lacks), and a lookup starts again behind them.
        if (l % 4 >= 2 && change >= 0 && f == change + 3) pair.newer.push_back(line.substr(1));
        pair.newer.push_back(line);
      } else if (l % 3 == 1) {
        pair.newer.push_back(entry("F" + number(f), l + f + 1, tail));  // grown
      } else if (l % 6 == 2) {
        pair.newer.push_back(line);
        pair.newer.push_back(entry("ADDED", l));
      }  // else removed
    }
  }
  return pair;
}

std::string joined(const std::vector<std::string>& lines, bool listing) {
  std::string text;
  for (const std::string& line : lines) text += (listing ? listing_layout(line) : line) + "\r\n";
  return text;
}

struct Outcome {
  std::string report;
  std::string screen;  // at the pause after the run
};

// One run of the program with the report on: R, then the command over DD1.REF and DD2.REF.
Outcome run_with_report(const std::string& older, const std::string& newer,
                        const std::string& command) {
  test::DriftdetRig rig({}, test::DataArea::NotStarted);
  rig.dir.write("DD1.REF", older);
  rig.dir.write("DD2.REF", newer);
  Outcome outcome;
  rig.script.type("R").type("OUT.TXT").key(Enter);
  rig.script.type(command).key(Enter).key(Down).key(Enter);
  rig.script.check([&](const pc::Video& video) { outcome.screen = pc::screen_dump(video); });
  rig.script.key(Space).key(Space).type("X");
  EXPECT_EQ(rig.run(), 0);
  outcome.report = rig.dir.read("OUT.TXT");
  return outcome;
}

TEST(IdenticalLocations, EveryCommandGivesWhatReadingEveryLineGives) {
  const Pair pair = make_pair();
  const std::string older = joined(pair.older, false);
  const std::string newer = joined(pair.newer, false);
  ASSERT_GT(older.size(), 4 * 65000u);
  for (const std::string command : {"N2", "N1", "M2", "M1", "DC"}) {
    const Outcome fast = run_with_report(older, newer, command);
    EXPECT_GT(fast.report.size(), 100u) << command;
    // Each file in turn in the DIR layout: the lines of neither file can be taken in place.
    for (const bool newer_in_dir_layout : {true, false}) {
      const Outcome oracle = newer_in_dir_layout
                                 ? run_with_report(older, joined(pair.newer, true), command)
                                 : run_with_report(joined(pair.older, true), newer, command);
      EXPECT_EQ(fast.report, oracle.report) << command << newer_in_dir_layout;
      EXPECT_EQ(fast.screen, oracle.screen) << command << newer_in_dir_layout;
    }
  }
}

}  // namespace
