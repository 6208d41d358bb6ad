// The growth engine on small hand-made pairs of snapshots, as real files: the rows expected of
// each pair are written out in full.
#include "commands/growth.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using commands::Growth;
using commands::GrowthFailure;
using commands::GrowthFile;
using commands::GrowthOptions;

// A file line in reference form: name and extension, the size right-aligned to column 25.
std::string file(const std::string& name, const std::string& ext, const std::string& size,
                 const std::string& date = "01-02-99", const std::string& time = " 3:04p") {
  std::string line = name;
  line.resize(9, ' ');
  line += ext;
  line.resize(12, ' ');
  line += std::string(14 - size.size(), ' ') + size + " " + date + " " + time + "\r\n";
  return line;
}

std::string dir(const std::string& location) {
  return "Directory of " + location + "\r\n";
}

// A row as expected: the location as listed, the depth below the top, older and newer bytes,
// older and newer files, new, missing and changed files.
struct Row {
  std::string location;
  std::uint32_t depth;
  std::uint64_t older_bytes, newer_bytes, older_files, newer_files, new_files, missing, changed;

  bool operator==(const Row&) const = default;
};

void PrintTo(const Row& r, std::ostream* os) {
  *os << r.location << " depth " << r.depth << " bytes " << r.older_bytes << "->" << r.newer_bytes
      << " files " << r.older_files << "->" << r.newer_files << " new " << r.new_files
      << " missing " << r.missing << " changed " << r.changed;
}

struct Files {
  Files(const std::string& older, const std::string& newer) {
    dir.write("OLDER", older);
    dir.write("NEWER", newer);
  }
  Growth measure(const GrowthOptions& options) const {
    const int older = ::open((dir / "OLDER").c_str(), O_RDONLY | O_CLOEXEC);
    const int newer = ::open((dir / "NEWER").c_str(), O_RDONLY | O_CLOEXEC);
    Growth growth = commands::measure_growth(older, newer, options);
    ::close(older);
    ::close(newer);
    return growth;
  }
  test::TempDir dir;
};

std::vector<Row> rows_of(const Growth& growth) {
  std::vector<Row> rows;
  for (const commands::GrowthRow& r : growth.rows) {
    const commands::GrowthTotals& t = r.totals;
    rows.push_back({r.location, r.depth, t.older_bytes, t.newer_bytes, t.older_files, t.newer_files,
                    t.new_files, t.missing_files, t.changed_files});
  }
  return rows;
}

struct PairCase {
  const char* name;
  std::string older, newer;
  GrowthOptions options;
  std::vector<Row> rows;
};

void PrintTo(const PairCase& c, std::ostream* os) {
  *os << c.name;
}

// An untouched sibling in most pairs: it must never be a row, yet it counts in the top.
const std::string Quiet = dir("C:\\T\\QUIET") + file("KEEP", "DAT", "7");

// A listing as DIR writes it: volume lines, sub-directory entries, totals, dates not yet in
// reference form. Its reference holds the same files.
const std::string DirListing =
    " Volume in drive C is WORKDISK\r\n"
    " Volume Serial Number is 0A1B-2C3D\r\n"
    "\r\n"
    "Directory of C:\\T\r\n"
    "\r\n"
    ".              <DIR>       03-14-98   9:05a\r\n"
    "..             <DIR>       03-14-98   9:05a\r\n"
    "SUB            <DIR>       03-14-98   9:05a\r\n"
    "COMMAND  COM        54,645 05-31-94   6:22a\r\n"
    "CONFIG   SYS           412 11-02-98  12:40p\r\n"
    "        2 file(s)         55,057 bytes\r\n"
    "\r\n"
    "Directory of C:\\T\\SUB\r\n"
    "\r\n"
    ".              <DIR>       03-14-98   9:05a\r\n"
    "..             <DIR>       03-14-98   9:05a\r\n"
    "ANNUAL~1 DOC         1,024  07-04-98   3:15p Annual report.doc\r\n"
    "        1 file(s)          1,024 bytes\r\n"
    "\r\n"
    "Total files listed:\r\n"
    "        3 file(s)         56,081 bytes\r\n"
    "                     211,304,448 bytes free\r\n";
const std::string DirReference =
    dir("C:\\T") + file("COMMAND", "COM", "54,645", "05-31-94", " 6:22a") +
    file("CONFIG", "SYS", "412", "11-02-98", "12:40p") + dir("C:\\T\\SUB") +
    "ANNUAL~1 DOC         1,024 07-04-98  3:15p Annual report.doc\r\n";

// A location of `count` files of one byte, larger than the stores its older lines are held in;
// the file at `changed` has two bytes, the one at `lf_only` ends in LF alone (the same line),
// and `added` files of five bytes follow.
std::string numbered_files(int count, int changed, int lf_only, int added) {
  std::string lines = dir("C:\\T");
  for (int i = 0; i < count + added; ++i) {
    std::string line = file("F" + std::to_string(10000 + i), "",
                            i >= count     ? "5"
                            : i == changed ? "2"
                                           : "1");
    if (i == lf_only) line.erase(line.size() - 2, 1);
    lines += line;
  }
  return lines;
}

const std::vector<PairCase> Pairs = {
    // Unchanged runs passed over whole, across the end of a store and around lines that are the
    // same files by other bytes or changed.
    {"LocationLargerThanAStore", numbered_files(3000, -1, -1, 0),
     numbered_files(3000, 2500, 1000, 1),
     {},
     {{"C:\\T", 0, 3000, 3006, 3000, 3001, 1, 0, 1}}},
    {"FileGrownDeepInABranch",
     dir("C:\\T") + file("TOP", "TXT", "5") + dir("C:\\T\\A") + dir("C:\\T\\A\\B") +
         file("LOG", "", "100") + Quiet,
     dir("C:\\T") + file("TOP", "TXT", "5") + dir("C:\\T\\A") + dir("C:\\T\\A\\B") +
         file("LOG", "", "1,150") + Quiet,
     {},
     {{"C:\\T", 0, 112, 1162, 3, 3, 0, 0, 1},
      {"C:\\T\\A", 1, 100, 1150, 1, 1, 0, 0, 1},
      {"C:\\T\\A\\B", 2, 100, 1150, 1, 1, 0, 0, 1}}},
    {"DirectoryRemovedShowsOnlyOlderBytes",
     dir("C:\\T") + dir("C:\\T\\OLD") + file("A", "", "100") + file("B", "", "200") +
         dir("C:\\T\\OLD\\SUB") + file("C", "", "5") + Quiet,
     dir("C:\\T") + Quiet,
     {},
     {{"C:\\T", 0, 312, 7, 4, 1, 0, 3, 0},
      {"C:\\T\\OLD", 1, 305, 0, 3, 0, 0, 3, 0},
      {"C:\\T\\OLD\\SUB", 2, 5, 0, 1, 0, 0, 1, 0}}},
    {"NewDirectory",
     dir("C:\\T") + Quiet,
     dir("C:\\T") + dir("C:\\T\\NEW") + file("A", "", "2,000") + dir("C:\\T\\NEW\\SUB") +
         file("C", "", "5") + Quiet,
     {},
     {{"C:\\T", 0, 7, 2012, 1, 3, 2, 0, 0},
      {"C:\\T\\NEW", 1, 0, 2005, 0, 2, 2, 0, 0},
      {"C:\\T\\NEW\\SUB", 2, 0, 5, 0, 1, 1, 0, 0}}},
    {"ShrinkAndGrowthCancelInTheParent",
     dir("C:\\T") + dir("C:\\T\\GROW") + file("A", "", "100") + Quiet + dir("C:\\T\\SHRINK") +
         file("B", "", "300"),
     dir("C:\\T") + dir("C:\\T\\GROW") + file("A", "", "200") + Quiet + dir("C:\\T\\SHRINK") +
         file("B", "", "200"),
     {},
     {{"C:\\T", 0, 407, 407, 3, 3, 0, 0, 2},
      {"C:\\T\\GROW", 1, 100, 200, 1, 1, 0, 0, 1},
      {"C:\\T\\SHRINK", 1, 300, 200, 1, 1, 0, 0, 1}}},
    // Ties of the difference: more drifted files first, then the location order.
    {"RenameAndDateChangeInOneLocation",
     dir("C:\\T") + file("OLDNAME", "TXT", "10") + file("DATED", "TXT", "20") +
         file("SAME", "TXT", "1") + dir("C:\\T\\Z") + file("BIG", "", "30"),
     dir("C:\\T") + file("DATED", "TXT", "20", "01-03-99") + file("NEWNAME", "TXT", "10") +
         file("SAME", "TXT", "1") + dir("C:\\T\\Z") + file("BIG", "", "30"),
     {},
     {{"C:\\T", 0, 61, 61, 4, 4, 1, 1, 1}}},
    {"TopCutAfterTheLargest",
     dir("C:\\T") + dir("C:\\T\\A") + file("A", "", "10") + dir("C:\\T\\B") + file("B", "", "10") +
         dir("C:\\T\\C") + file("C", "", "10"),
     dir("C:\\T") + dir("C:\\T\\A") + file("A", "", "11") + dir("C:\\T\\B") +
         file("B", "", "1,000") + dir("C:\\T\\C") + file("C", "", "50"),
     {.top = 2},
     {{"C:\\T", 0, 30, 1061, 3, 3, 0, 0, 3},
      {"C:\\T\\B", 1, 10, 1000, 1, 1, 0, 0, 1},
      {"C:\\T\\C", 1, 10, 50, 1, 1, 0, 0, 1}}},
    {"DepthCut",
     dir("C:\\T") + dir("C:\\T\\A") + dir("C:\\T\\A\\B") + file("LOG", "", "100"),
     dir("C:\\T") + dir("C:\\T\\A") + dir("C:\\T\\A\\B") + file("LOG", "", "150"),
     {.depth = 1},
     {{"C:\\T", 0, 100, 150, 1, 1, 0, 0, 1}, {"C:\\T\\A", 1, 100, 150, 1, 1, 0, 0, 1}}},
    {"DepthZeroKeepsTheTopAlone",
     dir("C:\\T") + dir("C:\\T\\A") + file("LOG", "", "100"),
     dir("C:\\T") + dir("C:\\T\\A") + file("LOG", "", "150"),
     {.depth = 0},
     {{"C:\\T", 0, 100, 150, 1, 1, 0, 0, 1}}},
    // The first location is deep; a later one lies outside it, so the top rises to R and the
    // depths are counted from there, in the rows kept before it rose too.
    {"TopRisesWhenALocationLiesOutside",
     dir("C:\\R\\A\\X") + file("F", "", "10"),
     dir("C:\\R\\A\\X") + file("F", "", "20") + dir("C:\\R\\B") + file("G", "", "5"),
     {.top = 1, .depth = 1},
     {{"C:\\R", 0, 10, 25, 1, 2, 1, 0, 1}, {"C:\\R\\A", 1, 10, 20, 1, 1, 0, 0, 1}}},
    {"TopIsTheCommonAncestorOfBothFiles",
     dir("C:\\R\\A") + file("F", "", "10"),
     dir("C:\\R\\B") + file("F", "", "10"),
     {},
     {{"C:\\R", 0, 10, 10, 1, 1, 1, 1, 0},
      {"C:\\R\\A", 1, 10, 0, 1, 0, 0, 1, 0},
      {"C:\\R\\B", 1, 0, 10, 0, 1, 1, 0, 0}}},
    {"RootOfTheDrive",
     dir("C:\\") + file("BOOT", "", "10") + dir("C:\\DOS") + file("EDIT", "COM", "413"),
     dir("C:\\") + file("BOOT", "", "10") + dir("C:\\DOS") + file("EDIT", "COM", "500"),
     {},
     {{"C:\\", 0, 423, 510, 2, 2, 0, 0, 1}, {"C:\\DOS", 1, 413, 500, 1, 1, 0, 0, 1}}},
    // Drive letters are not compared; the newer file's spelling is shown.
    {"DriveLettersNotCompared",
     dir("D:\\T") + file("A", "", "10"),
     dir("C:\\T") + file("A", "", "10"),
     {},
     {{"C:\\T", 0, 10, 10, 1, 1, 0, 0, 0}}},
    {"ListingAgainstItsReference", DirListing, DirReference, {},
     {{"C:\\T", 0, 56081, 56081, 3, 3, 0, 0, 0}}},
    {"ReferenceAgainstAListingWithAChange", DirReference,
     [] {
       std::string listing = DirListing;
       listing.replace(listing.find("   412"), 6, " 9,412");
       return listing;
     }(),
     {},
     {{"C:\\T", 0, 56081, 65081, 3, 3, 0, 0, 1}}},
    // A repeated header goes on with the same location.
    {"RepeatedHeader",
     dir("C:\\T") + file("A", "", "1") + dir("C:\\T") + file("B", "", "2"),
     dir("C:\\T") + file("A", "", "1") + file("B", "", "3"),
     {},
     {{"C:\\T", 0, 3, 4, 2, 2, 0, 0, 1}}},
    // Two lines of one key: a whole line found with the second is the same file, and a key
    // no newer line has makes its lines missing.
    {"DuplicateKeys",
     dir("C:\\T") + file("A", "", "1") + file("A", "", "2") + file("B", "", "4") +
         file("B", "", "5"),
     dir("C:\\T") + file("A", "", "2") + file("A", "", "9"),
     {},
     {{"C:\\T", 0, 12, 11, 4, 2, 0, 2, 1}}},
};

class GrowthPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(GrowthPairs, GiveTheirRows) {
  const PairCase& c = GetParam();
  const Growth growth = Files(c.older, c.newer).measure(c.options);
  ASSERT_FALSE(growth.failure);
  EXPECT_EQ(rows_of(growth), c.rows);
}

INSTANTIATE_TEST_SUITE_P(Pairs, GrowthPairs, ::testing::ValuesIn(Pairs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Growth, NothingDriftedIsTheTopAlone) {
  const std::string snapshot =
      dir("C:\\T") + file("A", "", "1") + dir("C:\\T\\B") + file("B", "", "2");
  const Growth growth = Files(snapshot, snapshot).measure({});
  EXPECT_FALSE(growth.drifted());
  EXPECT_EQ(rows_of(growth), (std::vector<Row>{{"C:\\T", 0, 3, 3, 2, 2, 0, 0, 0}}));
}

// Every drifted directory with -n 0, however many.
TEST(Growth, TopZeroKeepsEveryDriftedDirectory) {
  std::string older = dir("C:\\T"), newer = dir("C:\\T");
  for (int i = 100; i < 160; ++i) {
    older += dir("C:\\T\\D" + std::to_string(i)) + file("F", "", "1");
    newer += dir("C:\\T\\D" + std::to_string(i)) + file("F", "", std::to_string(i));
  }
  EXPECT_EQ(Files(older, newer).measure({.top = 0}).rows.size(), 61u);
  EXPECT_EQ(Files(older, newer).measure({}).rows.size(), 21u);
}

TEST(Growth, LocationsGoingBackwardsAreRefused) {
  const std::string good = dir("C:\\A") + file("F", "", "1") + dir("C:\\B");
  const std::string backwards = dir("C:\\B") + file("F", "", "1") + dir("C:\\A\\X");
  const Growth growth = Files(good, backwards).measure({});
  ASSERT_TRUE(growth.failure);
  EXPECT_EQ(growth.failure->kind, GrowthFailure::Kind::OutOfOrder);
  EXPECT_EQ(growth.failure->file, GrowthFile::Newer);
  EXPECT_EQ(growth.failure->location, "C:\\A\\X");
  EXPECT_EQ(growth.failure->after, "C:\\B");
  EXPECT_TRUE(growth.rows.empty());
}

// A descriptor of a directory opens but cannot be read: the read error, and which file.
TEST(Growth, ReadErrorNamesTheFile) {
  Files files(dir("C:\\A"), dir("C:\\A"));
  const int older = ::open((files.dir / "OLDER").c_str(), O_RDONLY | O_CLOEXEC);
  const int directory = ::open(files.dir.str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const Growth growth = commands::measure_growth(older, directory, {});
  ::close(older);
  ::close(directory);
  ASSERT_TRUE(growth.failure);
  EXPECT_EQ(growth.failure->kind, GrowthFailure::Kind::Read);
  EXPECT_EQ(growth.failure->file, GrowthFile::Newer);
  EXPECT_EQ(growth.failure->error, EISDIR);
}

}  // namespace
