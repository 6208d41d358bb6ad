// The formats as the commands write them, on real trees scanned by scantree: every reported
// item once, in each format, with host paths that exist (or, for missing files, existed);
// JSON Lines that jq reads; compare of snapshots that differ every way and of a snapshot and
// itself; and files that are no listing refused before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench_process.h"
#include "one_shot_rig.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs a program in `cwd`, its standard output to the file `out` (empty: thrown away); the
// exit status.
int run_in(const fs::path& cwd, const std::vector<std::string>& args, const std::string& out) {
  return bench::run_program(args, out, cwd.string()).status;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// One item as both formats must give it: change, type, path, size difference ("" if none).
struct Item {
  std::string change, type, path, difference;
  auto operator<=>(const Item&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Item& item) {
  return out << item.change << ' ' << item.type << ' ' << item.path << ' ' << item.difference;
}

// A tree with blanks, code page 437 letters, long and extension-less names, scanned with
// digests before and after it drifts every way.
class FormatsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(tree() / "My Documents" / "R\u00e9sum\u00e9.txt", "0123456789");
    write_file(tree() / "My Documents" / "notes", "same size");
    write_file(tree() / "Makefile", "all:\n");
    write_file(tree() / "README", "read me\n");
    write_file(tree() / "keep.txt", "kept");
    write_file(tree() / "old" / "a.log", "a");
    write_file(tree() / "old" / "b.log", "b");
    scan();
    ASSERT_EQ(test::run_shot(dir, {"create"}).status, 0);

    write_file(tree() / "My Documents" / "notes", "SAME SIZE");
    write_file(tree() / "keep.txt", "kept" + std::string(2048, '+'));
    write_file(tree() / "makefile", "all:\n\ttrue\n");
    write_file(tree() / "New Folder" / "a b.txt", "new");
    // Characters code page 437 lacks, and one it has that was a screen control.
    write_file(tree() / "New Folder" / "\u65e5\u672c.txt", "nihon");
    write_file(tree() / "x\u00b2y", "square");
    fs::remove_all(tree() / "old");
    scan();
  }

  fs::path tree() const { return dir / "tree"; }
  std::string host(const std::string& relative) const { return (tree() / relative).string(); }

  void scan() {
    ASSERT_EQ(run_in(dir.path(), {SCANTREE_PROGRAM, "-q", "--digest", "tree"}, ""), 0);
  }

  std::set<Item> expected() const {
    return {
        {"new", "file", host("makefile"), ""},
        {"new", "location", host("New Folder"), ""},
        {"new", "file", host("New Folder/a b.txt"), ""},
        {"new", "file", host("New Folder/\u65e5\u672c.txt"), ""},
        {"new", "file", host("x\u00b2y"), ""},
        {"missing", "location", host("old"), ""},
        {"missing", "file", host("old/a.log"), ""},
        {"missing", "file", host("old/b.log"), ""},
        {"changed", "file", host("My Documents/notes"), "0"},
        {"changed", "file", host("keep.txt"), "2048"},
    };
  }

  // The items of a JSON Lines output, read by jq: every line must be one object.
  std::vector<Item> json_items(const std::string& name) const {
    const std::string fields = "fields.txt";
    const int status = run_in(dir.path(),
                              {"jq", "-r",
                               "[.change, .type, .path, (.size_difference // \"\" | tostring)] | "
                               "join(\"\\u0000\")",
                               name},
                              (dir / fields).string());
    EXPECT_EQ(status, 0) << "jq could not read " << name << ":\n" << dir.read(name);
    std::vector<Item> items;
    for (const std::string& line : lines_of(dir.read(fields))) {
      std::vector<std::string> parts;
      std::istringstream in(line);
      for (std::string part; std::getline(in, part, '\0');) parts.push_back(part);
      parts.resize(4);
      items.push_back({parts[0], parts[1], parts[2], parts[3]});
    }
    return items;
  }

  // The items of a list output: the change word in 7 columns, the difference in 44..58, the
  // path from column 61.
  static std::vector<Item> list_items(const std::string& text) {
    std::vector<Item> items;
    for (const std::string& line : lines_of(text)) {
      auto trimmed = [](std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
      };
      Item item{trimmed(line.substr(0, 7)), "file", line.substr(61), trimmed(line.substr(44, 15))};
      if (item.path.ends_with('/')) {
        item.type = "location";
        item.path.pop_back();
      }
      item.difference.erase(std::remove(item.difference.begin(), item.difference.end(), ','),
                            item.difference.end());
      if (item.difference.starts_with('+')) item.difference.erase(0, 1);
      items.push_back(item);
    }
    return items;
  }

  test::TempDir dir;
};

TEST_F(FormatsRun, EveryItemOnceWithPathsOfTheTree) {
  const std::set<Item> all = expected();
  for (const std::string format : {"json", "list"}) {
    SCOPED_TRACE(format);
    const test::Shot shot = test::run_shot(
        dir, {"compare", "--format", format, "DD1.REF", "DIR_FILS.LST", "-o", "out"});
    ASSERT_EQ(shot.status, 1) << shot.err;
    EXPECT_EQ(shot.out, "");
    EXPECT_EQ(shot.err,
              "driftdet: 1 new location, 4 new files\n"
              "driftdet: 1 missing location, 2 missing files\n"
              "driftdet: 2 changed files\n");
    const std::vector<Item> items =
        format == "json" ? json_items("out") : list_items(dir.read("out"));
    EXPECT_EQ(std::set<Item>(items.begin(), items.end()), all);
    EXPECT_EQ(items.size(), all.size()) << "an item given twice";
    // Runs in order, New, Missing, Changed, each in the order of the listing.
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const Item& a, const Item& b) {
      const auto rank = [](const Item& i) {
        return i.change == "new" ? 0 : i.change == "missing" ? 1 : 2;
      };
      return rank(a) < rank(b);
    }));
    for (const Item& item : items) {
      EXPECT_EQ(fs::exists(item.path), item.change != "missing") << item;
    }
  }
}

TEST_F(FormatsRun, JsonCarriesNamesAndTheLinesFields) {
  ASSERT_EQ(
      test::run_shot(dir, {"new", "--format", "json", "DD1.REF", "DIR_FILS.LST", "-o", "new.json"})
          .status,
      1);
  ASSERT_EQ(run_in(dir.path(),
                   {"jq", "-r",
                    "select(.type == \"file\") | [.name, (.long_name // \"null\"), "
                    "(.newer.size | tostring), (.newer.digest | length | tostring), "
                    "(.newer.date | test(\"^20[0-9][0-9]-[01][0-9]-[0-3][0-9]$\") | tostring), "
                    "(.newer.time | test(\"^[0-2][0-9]:[0-5][0-9]$\") | tostring), "
                    "(has(\"older\") | tostring)] | join(\" \")",
                    "new.json"},
                   (dir / "files.txt").string()),
            0);
  const std::vector<std::string> files = lines_of(dir.read("files.txt"));
  // The names as they are on the host, decoded from code page 437 and {U+XXXX}.
  EXPECT_EQ(files, (std::vector<std::string>{"MA2D73~2 makefile 11 16 true true false",
                                             "XY8374~1 x\u00b2y 6 16 true true false",
                                             "33C9~1.TXT \u65e5\u672c.txt 5 16 true true false",
                                             "AB6C55~1.TXT a b.txt 3 16 true true false"}));
}

TEST_F(FormatsRun, ASnapshotAndItselfReportNothing) {
  const std::string titles =
      "\"New\" Locations (unless \"Old LOC\") & Files\r\n\r\n"
      "Missing Locations (and their Files) and Files\r\n\r\n"
      "Changed Files\r\n\r\n";
  for (const std::string format : {"report", "json", "list"}) {
    SCOPED_TRACE(format);
    const test::Shot shot =
        test::run_shot(dir, {"compare", "--format", format, "DD1.REF", "DD1.REF"});
    EXPECT_EQ(shot.status, 0) << shot.err;
    EXPECT_EQ(shot.out, format == "report" ? titles : "");
    EXPECT_EQ(shot.err,
              "driftdet: 0 new locations, 0 new files\n"
              "driftdet: 0 missing locations, 0 missing files\n"
              "driftdet: 0 changed files\n");
    // -o makes its file in every format, also when there is nothing to write.
    fs::remove(dir / "out");
    EXPECT_EQ(
        test::run_shot(dir, {"compare", "--format", format, "DD1.REF", "DD1.REF", "-o", "out"})
            .status,
        0);
    EXPECT_EQ(dir.read("out"), shot.out);
  }
}

// With -l, compare is New and Missing with locations only: location items alone, no Changed.
TEST_F(FormatsRun, LocationsOnlyGivesLocationsAndNoChangedRun) {
  const test::Shot shot =
      test::run_shot(dir, {"compare", "-l", "--format=list", "DD1.REF", "DIR_FILS.LST"});
  EXPECT_EQ(shot.status, 1);
  EXPECT_EQ(shot.err, "driftdet: 1 new location\ndriftdet: 1 missing location\n");
  const std::vector<Item> items = list_items(shot.out);
  EXPECT_EQ(items, (std::vector<Item>{{"new", "location", host("New Folder"), ""},
                                      {"missing", "location", host("old"), ""}}));
}

// A hand-made listing whose long names hold what JSON must escape: every line still reads
// with jq, and gives the names back byte for byte.
TEST(FormatsOfHandMadeListings, NamesWithQuotesBackslashesAndControlsAreValidJson) {
  const test::TempDir dir;
  const std::string older = "Directory of C:\\DATA\r\n";
  const std::string newer =
      "Directory of C:\\DATA\r\n"
      "QUOTE    TXT            12 12-25-26  9:00a say \"hi\".txt\r\n"
      "BACK     TXT         1,024 12-25-26  9:00p a\\b\x01"
      "c\x1b[0m\x7f.txt\r\n"
      "BRACE    TXT             1 12-25-26 12:00a {U+007B}U+0041}{U+DCFF}\r\n";
  dir.write("OLD.REF", older);
  dir.write("NEW.LST", newer);
  ASSERT_EQ(test::run_shot(dir, {"new", "--format", "json", "OLD.REF", "NEW.LST", "-o", "new.json"})
                .status,
            1);
  ASSERT_EQ(run_in(dir.path(), {"jq", "-j", ".long_name, \"\\n\"", "new.json"},
                   (dir / "names.txt").string()),
            0)
      << dir.read("new.json");
  EXPECT_EQ(dir.read("names.txt"),
            "say \"hi\".txt\na\\b\x01"
            "c\x1b[0m\x7f.txt\n{U+0041}\xEF\xBF\xBD\n");
  // The raw byte of a name that was not UTF-8 stays an escape, never a byte of its own.
  EXPECT_NE(dir.read("new.json").find("\\udcff"), std::string::npos);
  // The list for people shows no control byte, and U+FFFD for the raw byte.
  const test::Shot list = test::run_shot(dir, {"new", "--format", "list", "OLD.REF", "NEW.LST"});
  EXPECT_EQ(
      lines_of(list.out),
      (std::vector<std::string>{
          "new      2026-12-25 09:00               12                   /DATA/say \"hi\".txt",
          "new      2026-12-25 21:00            1,024                   /DATA/a\\b?c?[0m?.txt",
          "new      2026-12-25 00:00                1                   /DATA/{U+0041}\xEF\xBF\xBD",
      }));
}

}  // namespace
