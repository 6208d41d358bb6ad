// What goes wrong reaches standard error as one line naming the file and the reason, with
// status 2; a usage error adds the usage line. Files as real host situations, faults through
// the virtual DOS.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_line.h"
#include "one_shot_rig.h"

namespace {

namespace fs = std::filesystem;
using pc::DosCall;

// One occurrence of a DOS call: the nth call of that kind. The table uses it both for a call that
// has to fail and for the moment at which a file is changed.
struct Fault {
  DosCall call;
  unsigned nth;
};

// The rows of the table fill these fields by position and may stop early, since the fields after
// err have defaults; {} passes over one that a row does not need. A new field therefore belongs at
// the end, or the existing rows shift.
struct ErrorCase {
  const char* name;
  std::vector<std::string> args;
  std::string err;  // standard error, whole
  // Runs once the demo files are in place and before the program starts, so it can add, remove or
  // lock files.
  std::function<void(const test::TempDir&)> prepare = {};
  std::optional<Fault> fault = {};
  std::function<void(const test::TempDir&)> check = {};  // what is left on disk
  // Done to the files right before the call `during` names: a file changed while it is read.
  std::optional<Fault> during = {};
  // Has to be set wherever during is: calling an empty std::function throws.
  std::function<void(const test::TempDir&)> change = {};
};

// googletest finds this by argument-dependent lookup and prints the row's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

// The rows for usage errors append this text to their first line, so new wording of the usage text
// needs no change in the table.
const std::string Usage = commands::usage_text();

// A location of more files than the program's start-up table holds, and the same location empty.
void big_location(const test::TempDir& dir) {
  std::string older = "Directory of C:\\BIG\r\n";
  // 5,000 files exceed the 4,500 or so that the overflow message names. Counting from 100000 keeps
  // the names at seven characters, F100000 to F104999, so the lines are equally long and the file
  // comes to about 220,000 bytes.
  for (int i = 0; i < 5000; ++i) {
    older += "F" + std::to_string(100000 + i) + "  DAT             1 01-02-99  3:04p\r\n";
  }
  dir.write("BIG.REF", older);
  dir.write("EMPTY.REF", "Directory of C:\\BIG\r\n");
}

// For a create that failed part of the way. The demo brings DD1.REF and DD2.REF, so DD3.REF is the
// name that would have been made, and a successful create deletes the listing. A failed one must
// leave neither a partial reference nor a lost listing.
void listing_kept_and_no_reference(const test::TempDir& dir) {
  EXPECT_EQ(dir.read("DIR_FILS.LST"), test::demo_file("DIR_FILS.LST"));
  EXPECT_FALSE(dir.exists("DD3.REF"));
}

// The parameterized rows register as Table/CommandError, apart from the plain CommandError tests
// further down.
class CommandError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CommandError, IsOneLineAndStatus2) {
  const ErrorCase& c = GetParam();
  test::TempDir dir;
  test::copy_demo(dir);
  if (c.prepare) c.prepare(dir);
  pc::FaultPlan faults;
  // A fault makes the chosen call itself fail, while during changes the files just before its
  // call, which then meets the altered file. The lambda refers to c and dir, and both outlive the
  // run.
  if (c.fault) faults.fail(c.fault->call, c.fault->nth);
  if (c.during) faults.before(c.during->call, c.during->nth, [&] { c.change(dir); });
  const test::Shot shot = test::run_shot(dir, c.args, faults);
  EXPECT_EQ(shot.status, 2);
  EXPECT_EQ(shot.err, c.err);
  // Checked for every row, even those that do not name DD1.REF. In the row ReportIsAnInput it
  // shows that nothing was written through the hard link same.ref, which shares its data with
  // DD1.REF.
  EXPECT_EQ(dir.read("DD1.REF"), test::demo_file("DD1.REF")) << "an input was changed";
  if (c.check) c.check(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandError,
    ::testing::Values(
        ErrorCase{"MissingFile",
                  {"new", "NOSUCH.REF", "DD2.REF"},
                  "driftdet: NOSUCH.REF: No such file or directory\n"},
        ErrorCase{"MissingFolder",
                  {"changed", "DD1.REF", "gone/DD2.REF"},
                  "driftdet: gone/DD2.REF: No such file or directory\n"},
        ErrorCase{"DirectoryGiven",
                  {"missing", "DD1.REF", "snap"},
                  "driftdet: snap: Is a directory\n",
                  [](const test::TempDir& d) { fs::create_directory(d / "snap"); }},
        ErrorCase{
            "FifoGiven",
            {"new", "fifo", "DD2.REF"},
            "driftdet: fifo: not a regular file\n",
            [](const test::TempDir& d) { ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0644), 0); }},
        ErrorCase{"UnknownOption",
                  {"new", "-x", "DD1.REF", "DD2.REF"},
                  "driftdet: unknown option '-x'\n" + Usage},
        ErrorCase{
            "UnknownCommand", {"frobnicate"}, "driftdet: unknown command 'frobnicate'\n" + Usage},
        ErrorCase{"OneFile",
                  {"new", "DD1.REF"},
                  "driftdet: new takes two files, OLDER and NEWER\n" + Usage},
        ErrorCase{"ExistingReferenceWithoutReplace",
                  {"create", "-n", "2"},
                  "driftdet: DD2.REF: exists already (-f replaces it)\n",
                  {},
                  {},
                  [](const test::TempDir& d) {
                    // The refusal has to come before anything is touched: the old reference and
                    // the listing both keep their bytes.
                    EXPECT_EQ(d.read("DD2.REF"), test::demo_file("DD2.REF"));
                    EXPECT_EQ(d.read("DIR_FILS.LST"), test::demo_file("DIR_FILS.LST"));
                  }},
        ErrorCase{"NoListing",
                  {"create"},
                  "driftdet: DIR_FILS.LST: No such file or directory\n",
                  [](const test::TempDir& d) { fs::remove(d / "DIR_FILS.LST"); }},
        ErrorCase{"FullDiskForTheReference",
                  {"create"},
                  "driftdet: DD3.REF: write error: No space left on device\n",
                  {},
                  Fault{DosCall::Write, 1},
                  listing_kept_and_no_reference},
        ErrorCase{"ListingUnreadable",
                  {"create"},
                  "driftdet: DIR_FILS.LST: read error: Input/output error\n",
                  {},
                  Fault{DosCall::Read, 1},
                  listing_kept_and_no_reference},
        ErrorCase{"ReadOnlyReference",
                  {"create", "-n", "3", "-f"},
                  "driftdet: DD3.REF: cannot be written: read-only\n",
                  [](const test::TempDir& d) {
                    // -f allows an existing reference to be replaced, but not a read-only one,
                    // whose content has to survive.
                    d.write("DD3.REF", "kept");
                    fs::permissions(d / "DD3.REF", fs::perms::owner_read);
                  },
                  {},
                  [](const test::TempDir& d) { EXPECT_EQ(d.read("DD3.REF"), "kept"); }},
        ErrorCase{"FullDiskForTheReport",
                  {"new", "DD1.REF", "DD2.REF", "-o", "out.txt"},
                  "driftdet: out.txt: write error: No space left on device\n",
                  {},
                  Fault{DosCall::Write, 1}},
        ErrorCase{"FullDiskOnStandardOutput",
                  {"changed", "DD1.REF", "DD2.REF"},
                  "driftdet: standard output: write error: No space left on device\n",
                  {},
                  Fault{DosCall::Write, 1}},
        // A file cut short while it is read: what was read is not the file.
        ErrorCase{"NewerTruncatedWhileRead",
                  {"new", "BIG.REF", "BIG2.REF", "-o", "out.txt"},
                  "driftdet: BIG2.REF: read error: Input/output error\n",
                  [](const test::TempDir& d) {
                    // BIG2.REF is a copy, so the cut leaves the older file whole. Before the third
                    // Read it shrinks from about 220,000 bytes to 70,000. Taken for a normal end
                    // of file, that would give a report on part of the files; the row expects an
                    // error and no out.txt.
                    big_location(d);
                    fs::copy_file(d / "BIG.REF", d / "BIG2.REF");
                  },
                  {},
                  [](const test::TempDir& d) { EXPECT_FALSE(d.exists("out.txt")); },
                  Fault{DosCall::Read, 3},
                  [](const test::TempDir& d) { fs::resize_file(d / "BIG2.REF", 70000); }},
        ErrorCase{"ListingTruncatedWhileRead",
                  {"create"},
                  "driftdet: DIR_FILS.LST: read error: Input/output error\n",
                  {},
                  {},
                  [](const test::TempDir& d) { EXPECT_FALSE(d.exists("DD3.REF")); },
                  Fault{DosCall::Read, 1},
                  [](const test::TempDir& d) { fs::resize_file(d / "DIR_FILS.LST", 200); }},
        ErrorCase{"NewerUnreadable",
                  {"missing", "DD1.REF", "DIR_FILS.LST"},
                  "driftdet: DIR_FILS.LST: read error: Input/output error\n",
                  {},
                  Fault{DosCall::Read, 1}},
        ErrorCase{
            "ReportIsAnInput",
            {"new", "DD1.REF", "DD2.REF", "-o", "same.ref"},
            "driftdet: same.ref: cannot be written: the same file as DD1.REF\n",
            [](const test::TempDir& d) { fs::create_hard_link(d / "DD1.REF", d / "same.ref"); }},
        ErrorCase{
            "ReportIsALink",
            {"new", "DD1.REF", "DD2.REF", "-o", "link.txt"},
            "driftdet: link.txt: cannot be written: a symbolic link, which is never "
            "written through\n",
            [](const test::TempDir& d) { fs::create_symlink("elsewhere.txt", d / "link.txt"); },
            {},
            [](const test::TempDir& d) { EXPECT_FALSE(d.exists("elsewhere.txt")); }},
        ErrorCase{"ReportFolderMissing",
                  {"new", "DD1.REF", "DD2.REF", "-o", "out/r.txt"},
                  "driftdet: out/r.txt: cannot be written: No such file or directory\n"},
        ErrorCase{"ReportCreateRefused",
                  {"new", "DD1.REF", "DD2.REF", "-o", "out.txt"},
                  "driftdet: out.txt: cannot be written: access denied\n",
                  {},
                  Fault{DosCall::Create, 1}},
        ErrorCase{"ReportCommitFails",
                  {"changed", "DD1.REF", "DD2.REF", "-o", "out.txt"},
                  "driftdet: out.txt: could not be put on the disk: Input/output error\n",
                  {},
                  Fault{DosCall::Commit, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// No DOS call failed: the program's own message says what stopped the run. The location outgrows
// the table only when no extended memory can be had.
TEST(CommandError, TableOverflowIsTrouble) {
  test::TempDir dir;
  test::copy_demo(dir);
  big_location(dir);
  commands::Context context;
  context.pc.extended_kib = 0;
  const test::Shot shot = test::run_shot(dir, {"new", "BIG.REF", "EMPTY.REF"}, {}, context);
  EXPECT_EQ(shot.status, 2);
  EXPECT_EQ(shot.err, "driftdet: the run stopped at \"Over 4,500 (apx) files in a dir.\"\n");
  // The report would go to standard output, so an empty one shows that no part of it was let out
  // before the run stopped.
  EXPECT_EQ(shot.out, "");
}

TEST(CommandError, NotEnoughMemoryIsTrouble) {
  test::TempDir dir;
  test::copy_demo(dir);
  commands::Context context;
  // A DOS paragraph is 16 bytes, so 0x1000 of them leave 4096 * 16 = 65,536 bytes, or 64 KiB,
  // which is too little for the run.
  context.pc.free_paragraphs = 0x1000;
  // The empty braces stand for a plan without faults, so the memory limit alone stops the run.
  const test::Shot shot = test::run_shot(dir, {"changed", "DD1.REF", "DD2.REF"}, {}, context);
  EXPECT_EQ(shot.status, 2);
  EXPECT_EQ(shot.err, "driftdet: not enough memory\n");
  EXPECT_EQ(shot.out, "");
}

}  // namespace
