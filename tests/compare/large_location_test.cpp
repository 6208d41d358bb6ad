// A Linux-sized directory: one location of 20,000 files with long names, far more than the
// table's start-up block holds, compared in full by New, Missing and Changed. The lines and
// counts are those of the plain search: the snapshot pair is built so that the answer of every
// lookup is known (keys stand at line starts, and a few inside long names of other lines).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "compare_rig.h"

namespace {

constexpr int Files = 20000;
const std::string Location = "C:\\usr\\share\\man\\man1";
const std::string Heading = "Old LOC " + Location;

struct File {
  std::string name;  // the short name's base: the key is it and "TXT"
  unsigned size;
  std::string time;
  std::string long_name;
};

std::string line_of(const File& file) {
  char size[16];
  std::snprintf(size, sizeof size, "%u", file.size);
  return test::entry(file.name, "TXT", size, "12-22-26", file.time) + " " + file.long_name;
}

std::string name_of(char prefix, int i) {
  char name[16];
  std::snprintf(name, sizeof name, "%cT%06d", prefix, i);
  return name;
}

std::string grouped(unsigned value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

// The pair and the rows each command prints below its "Old LOC" headings.
struct Pair {
  std::vector<std::string> older{test::header(Location)}, newer{test::header(Location)};
  std::vector<std::string> added, removed, changed;
};

Pair make_pair() {
  Pair pair;
  for (int i = 0; i < Files; ++i) {
    File file{name_of('N', i), 1000u + static_cast<unsigned>(i) * 37 % 900000,
              i % 2 == 0 ? " 8:10a" : "11:59p", "notes " + std::to_string(i) + ".txt"};
    // The key of the next file, which is the same in both, inside this long name.
    if (i % 50 == 10) file.long_name = "see " + name_of('N', i + 1) + " TXT here";
    File newer = file;
    if (i % 50 == 1) newer.size += 1234;                                         // grown
    if (i % 50 == 2) newer.time = " 9:00a";                                      // touched
    if (i % 50 == 3) newer.long_name = "renamed " + std::to_string(i) + ".txt";  // renamed
    const std::string old_line = line_of(file);
    const std::string new_line = line_of(newer);
    pair.older.push_back(old_line);
    if (i % 50 == 4) {
      pair.removed.push_back(old_line);
    } else {
      pair.newer.push_back(new_line);
      if (new_line != old_line) {
        pair.changed.push_back(new_line + " " + grouped(newer.size - file.size) + " bytes dif.");
      }
    }
    if (i % 50 == 5) {
      const std::string added = line_of({name_of('A', i), 42, " 1:00p", "added.txt"});
      pair.newer.push_back(added);
      pair.added.push_back(added);
    }
  }
  return pair;
}

// What the searched file's file lines take in the table, with their zero bytes.
std::uint32_t table_bytes(const std::vector<std::string>& lines) {
  std::uint32_t bytes = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    bytes += static_cast<std::uint32_t>(lines[i].size() + 1);
  }
  return bytes;
}

struct Command {
  void (*command)(data_area::Driftdet&);
  const char* option;
  bool older_scanned;  // Missing walks the older file
  std::vector<std::string> Pair::*rows;
};

TEST(LargeLocation, TwentyThousandFilesAreComparedInFull) {
  const Pair pair = make_pair();
  const Command commands[] = {
      {compare::compare_new, "2", false, &Pair::added},
      {compare::compare_missing, "2", true, &Pair::removed},
      {compare::compare_changed, "C", false, &Pair::changed},
  };
  ASSERT_GT(table_bytes(pair.older), 5 * location_table::LocationTableBytes);
  for (const Command& run : commands) {
    test::CompareRig rig;
    rig.write(test::lines(pair.older), test::lines(pair.newer));
    rig.pick_both(run.option);
    // Every page: its rows, read at the prompt, then C.
    std::vector<std::vector<std::string>> pages;
    const auto read_page = [&pages](const pc::Video& video) {
      std::vector<std::string> rows;
      for (int r = 2; r < pc::ScreenRows && !test::row_text(video, r).empty(); ++r) {
        rows.push_back(test::row_text(video, r));
      }
      pages.push_back(rows);
    };
    const std::vector<std::string>& expected = pair.*run.rows;
    for (std::size_t page = 0; page < expected.size() / 19 + 2; ++page) {
      rig.script.check(read_page).type("c");
    }
    ASSERT_TRUE(rig.run(run.command)) << run.option;
    read_page(rig.pc.video);  // the last page

    std::vector<std::string> printed;
    for (const std::vector<std::string>& rows : pages) {
      if (rows.empty()) continue;
      EXPECT_EQ(rows.front(), Heading) << "each page begins with the heading";
      for (const std::string& row : rows) {
        if (row != Heading) printed.push_back(row);
      }
    }
    EXPECT_EQ(printed, expected) << run.option;
    const data_area::CompareRun& state = rig.state();
    EXPECT_EQ(state.location_count, 0u);
    EXPECT_EQ(state.file_count + state.changed_count, expected.size());
    EXPECT_EQ(rig.script.bells(), 0) << "no overflow";
    EXPECT_TRUE(rig.dd.summary_pending);
    const std::vector<std::string>& searched = run.older_scanned ? pair.newer : pair.older;
    EXPECT_EQ(state.table_end, table_bytes(searched));
    EXPECT_GT(rig.dd.location_table.size(), location_table::LocationTableBytes);
    // Unchanged files stood right behind the last file found; the first few others were
    // searched exactly, then one index, built for the location, answered the rest.
    const location_table::LookupIndex& index = rig.dd.lookup_index;
    EXPECT_GE(index.expected_hits(), Files * 43u / 50u);
    EXPECT_LE(index.exact_lookups(), 3u);
    EXPECT_EQ(index.builds(), 1u);
  }
}

}  // namespace
