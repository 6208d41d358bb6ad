// driftdet growth as a command: its output in both formats, its refusals with the files left
// as they were, and its command line. Files as real files in a temporary directory.
#include "commands/growth_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "commands/command_line.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using commands::GrowthCommand;
using commands::GrowthFormat;

// Reads in binary, so the line ends of the listing stay as they are on disk. A file that cannot be
// opened gives an empty string rather than an error.
std::string demo(const char* name) {
  std::ifstream in(fs::path(DRIFTDET_DEMO_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Works on copies, so that a test may add, replace or change files without touching the demo
// directory itself.
void demo_files(const test::TempDir& dir) {
  for (const char* name : {"DD1.REF", "DD2.REF", "DIR_FILS.LST"}) dir.write(name, demo(name));
}

// The directory goes in through the context, so relative names such as "DD1.REF" are found there
// while the working directory of the test process stays as it is.
commands::GrowthOutcome run(const GrowthCommand& command, const test::TempDir& dir) {
  commands::Context context;
  context.pc.current_directory = dir.str();
  return commands::run_growth(command, context);
}

// No trouble gives "", so one string comparison checks both that a run failed and what it said.
std::string error_of(const commands::GrowthOutcome& outcome) {
  return outcome.trouble ? outcome.trouble->message() : "";
}

// Sets the two inputs and leaves the rest at its defaults, which the tests count on: a table on
// standard output.
GrowthCommand growth(std::string older, std::string newer) {
  GrowthCommand command;
  command.older = std::move(older);
  command.newer = std::move(newer);
  return command;
}

// A row counts everything below its location: the 8,641 bytes of WEB are part of the 8,743 of
// PROJECTS. The top comes first, then the others by the size of their difference whatever its
// sign. Bars are scaled to the largest, 20 marks, and rounded up: 4,833 / 8,743 * 20 is 11.1, so
// 12 marks.
TEST(GrowthCommand, DemoAsATable) {
  test::TempDir dir;
  demo_files(dir);
  const commands::GrowthOutcome outcome = run(growth("DD1.REF", "DD2.REF"), dir);
  // ExitFound means that differences were reported; it is not a failure.
  EXPECT_EQ(outcome.status, commands::ExitFound);
  EXPECT_EQ(error_of(outcome), "");
  EXPECT_EQ(outcome.standard_output,
            "difference     older     newer new miss chg                      path\n"
            "    +4,833 6,419,315 6,424,148   4    2   2 ++++++++++++         /DEMO\n"
            "    +8,743       410     9,153   3    0   1 ++++++++++++++++++++ /DEMO/PROJECTS\n"
            "    +8,641         0     8,641   3    0   0 ++++++++++++++++++++ /DEMO/PROJECTS/WEB\n"
            "    -8,192     8,192         0   0    1   0 -------------------  /DEMO/TEMP\n"
            "    +4,096    15,872    19,968   0    0   1 ++++++++++           /DEMO/DOCS\n");
}

// Locations without a difference get no row, but the top is always given, so even here a reader of
// the JSON has one object with the totals.
TEST(GrowthCommand, SnapshotAgainstItselfIsTheTopAloneAndStatus0) {
  test::TempDir dir;
  demo_files(dir);
  GrowthCommand command = growth("DD2.REF", "DD2.REF");
  command.format = GrowthFormat::Json;
  const commands::GrowthOutcome outcome = run(command, dir);
  EXPECT_EQ(outcome.status, commands::ExitNothing);
  EXPECT_EQ(outcome.standard_output,
            "{\"location\":\"C:\\\\DEMO\",\"path\":\"/DEMO\",\"depth\":0,\"older_bytes\":6424148,"
            "\"newer_bytes\":6424148,\"difference\":0,\"older_files\":11,\"newer_files\":11,"
            "\"new_files\":0,\"missing_files\":0,\"changed_files\":0}\n");
}

// Locations hold whatever their listing holds: a quote, a backslash run, a control byte, code
// page 437 letters and scantree's {U+XXXX}, on C: and on another drive.
TEST(GrowthCommand, JsonOfHardLocations) {
  test::TempDir dir;
  // Each special character tests a different step: \x82 is decoded from code page 437 to C3 A9,
  // {U+65E5} becomes the UTF-8 bytes E6 97 A5, and the quote, the backslash and \x01 must be
  // escaped for JSON.
  const std::string older =
      "Directory of D:\\Q\"\x01\x82{U+65E5}\r\n"
      "A                1 01-02-99  3:04p\r\n";
  // The heading is the same as in `older`, so the file pairs up and counts as changed, 22 - 1 = 21
  // bytes, not as one new and one missing.
  const std::string newer =
      "Directory of D:\\Q\"\x01\x82{U+65E5}\r\n"
      "A               22 01-02-99  3:04p\r\n";
  dir.write("OLD.LST", older);
  dir.write("NEW.LST", newer);
  GrowthCommand command = growth("OLD.LST", "NEW.LST");
  command.format = GrowthFormat::Json;
  const commands::GrowthOutcome outcome = run(command, dir);
  EXPECT_EQ(outcome.standard_output,
            "{\"location\":\"D:\\\\Q\\\"\\u0001\xC3\xA9\xE6\x97\xA5\",\"path\":\"D:\\\\Q\\\"\\u0001"
            "\xC3\xA9\xE6\x97\xA5\",\"depth\":0,\"older_bytes\":1,\"newer_bytes\":22,"
            "\"difference\":21,\"older_files\":1,\"newer_files\":1,\"new_files\":0,"
            "\"missing_files\":0,\"changed_files\":1}\n");
  // For people, a control character and the {U+000A} of a line end are '?': no path moves the
  // cursor or breaks the table's lines; a byte of a name that was not UTF-8 is U+FFFD.
  dir.write("NEW.LST",
            "Directory of D:\\Q\"\x01\x82{U+65E5}{U+000A}{U+DC80}\r\n"
            "A               22 01-02-99  3:04p\r\n");
  // The new heading names another location, so the old one is now missing and the top moves up to
  // the parent they share, D:\, with 22 - 1 = 21. The bar of the -1 row would be 0.9 marks long
  // and still shows one, since bars round up. The number columns are as narrow as their titles
  // here, because the figures are short.
  command.format = GrowthFormat::Text;
  EXPECT_EQ(
      run(command, dir).standard_output,
      "difference older newer new miss chg                      path\n"
      "       +21     1    22   1    1   0 ++++++++++++++++++++ D:\\\n"
      "       +22     0    22   1    0   0 ++++++++++++++++++++ "
      "D:\\Q\"?\xC3\xA9\xE6\x97\xA5?\xEF\xBF\xBD\n"
      "        -1     1     0   0    1   0 -                    D:\\Q\"?\xC3\xA9\xE6\x97\xA5\n");
}

TEST(GrowthCommand, OutputFileWrittenWholeWithNothingBeside) {
  test::TempDir dir;
  demo_files(dir);
  // Earlier contents show that the file is replaced and not added to.
  dir.write("growth.txt", "earlier");
  GrowthCommand command = growth("DD1.REF", "DIR_FILS.LST");
  command.output = "growth.txt";
  // The limit counts the rows below the top, so 1 gives two rows, /DEMO and the largest one under
  // it.
  command.options.top = 1;
  const commands::GrowthOutcome outcome = run(command, dir);
  EXPECT_EQ(outcome.status, commands::ExitFound);
  EXPECT_EQ(outcome.standard_output, "");
  EXPECT_EQ(dir.read("growth.txt"),
            "difference     older     newer new miss chg                      path\n"
            "   +61,453 6,419,315 6,480,768   6    2   2 ++++++++++++++++++++ /DEMO\n"
            "   +59,940    15,872    75,812   2    0   1 ++++++++++++++++++++ /DEMO/DOCS\n");
  // Compares the whole directory, so that a temporary file left under whatever name would be
  // noticed.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives its entries in no fixed order, so they are sorted before the
  // comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DD1.REF", "DD2.REF", "DIR_FILS.LST", "growth.txt"}));
}

struct Refusal {
  // Also the last part of the test's name, so it must be unique in the table and made of letters
  // and digits.
  const char* name;
  GrowthCommand command;
  // The whole message. It begins with the file name as the command was given it, not with the full
  // path in the temporary directory.
  std::string error;
  // Makes what the case needs, after the demo files and out.txt are in place. Empty when those are
  // enough.
  std::function<void(const test::TempDir&)> prepare = {};
};

// GoogleTest finds this overload by the type of the parameter and prints the case's name instead
// of the bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* os) {
  *os << r.name;
}

// Takes the command by value and returns the changed copy, so a row of the table can be written as
// one expression.
GrowthCommand to_file(GrowthCommand command, std::string output) {
  command.output = std::move(output);
  return command;
}

const std::string Before = "as it was before";

// The first rows are inputs that cannot be read as listings, the later ones outputs that must not
// be written. Snapshot names are matched without regard to case, as dd3.ref and Dir_Fils.Lst show.
// The link points at out.txt, so writing through it would change the contents the test compares.
const std::vector<Refusal> Refusals = {
    {"Missing", growth("DD1.REF", "NOPE.REF"), "NOPE.REF: No such file or directory"},
    {"Directory", growth("sub", "DD2.REF"), "sub: Is a directory",
     [](const test::TempDir& dir) { fs::create_directory(dir / "sub"); }},
    {"Fifo", growth("DD1.REF", "fifo"), "fifo: not a regular file",
     [](const test::TempDir& dir) { ::mkfifo((dir / "fifo").c_str(), 0600); }},
    {"EmptyFile", growth("empty", "DD2.REF"), "empty: not a listing (empty)",
     [](const test::TempDir& dir) { dir.write("empty", ""); }},
    {"Readme", to_file(growth("DD1.REF", "README"), "out.txt"),
     "README: not a listing (no \"Directory of X:\\\" line in its first 64 KiB)",
     [](const test::TempDir& dir) { dir.write("README", "# Notes\nDirectory of my photos\n"); }},
    {"Utf16", growth("DD1.REF", "utf16"),
     "utf16: not a listing (no \"Directory of X:\\\" line in its first 64 KiB)",
     [](const test::TempDir& dir) {
       std::string text;
       // Puts a zero byte after each character, as UTF-16 does for these letters. The words of the
       // heading are then no longer consecutive bytes, so no heading is found. The braces make a
       // string of two characters, the zero included.
       for (const char c : std::string("Directory of C:\\DEMO\r\n")) text += std::string{c, '\0'};
       dir.write("utf16", "\xFF\xFE" + text);
     }},
    // The heading must be a whole line: a file cut inside its first heading is none.
    {"HeadingWithoutLineEnd", growth("cut", "DD2.REF"),
     "cut: not a listing (no \"Directory of X:\\\" line in its first 64 KiB)",
     [](const test::TempDir& dir) { dir.write("cut", "Directory of C:\\DEMO"); }},
    {"OutOfOrder", to_file(growth("DD1.REF", "backwards"), "out.txt"),
     "backwards: locations out of order: C:\\DEMO\\DOCS comes after C:\\DEMO\\PHOTOS",
     [](const test::TempDir& dir) {
       // DOCS sorts before PHOTOS, so the second heading goes backwards. The listing holds no
       // files: the order of the headings alone is enough to refuse it.
       dir.write("backwards", "Directory of C:\\DEMO\\PHOTOS\r\nDirectory of C:\\DEMO\\DOCS\r\n");
     }},
    {"SnapshotName", to_file(growth("DD1.REF", "DD2.REF"), "dd3.ref"),
     "dd3.ref: cannot be written: a report never takes the name of a snapshot file (DD*.REF, "
     "DIR_FILS.LST)"},
    {"ListingName", to_file(growth("DD1.REF", "DD2.REF"), "Dir_Fils.Lst"),
     "Dir_Fils.Lst: cannot be written: a report never takes the name of a snapshot file "
     "(DD*.REF, DIR_FILS.LST)"},
    {"OneOfTheInputs", to_file(growth("DD1.REF", "older"), "older"),
     "older: cannot be written: the same file as older",
     [](const test::TempDir& dir) { fs::copy_file(dir / "DD1.REF", dir / "older"); }},
    {"Link", to_file(growth("DD1.REF", "DD2.REF"), "link"),
     "link: cannot be written: a symbolic link, which is never written through",
     [](const test::TempDir& dir) { fs::create_symlink("out.txt", dir / "link"); }},
    {"ReadOnly", to_file(growth("DD1.REF", "DD2.REF"), "out.txt"),
     "out.txt: cannot be written: read-only",
     [](const test::TempDir& dir) {
       // Replaces the whole mode rather than adding to it, so no write permission is left.
       fs::permissions(dir / "out.txt", fs::perms::owner_read | fs::perms::group_read);
     }},
};

class GrowthRefusal : public ::testing::TestWithParam<Refusal> {};

// Status 2 with one line naming the file; the output stays as it was and nothing is left
// beside it.
TEST_P(GrowthRefusal, LeavesTheOutputAsItWas) {
  const Refusal& r = GetParam();
  test::TempDir dir;
  demo_files(dir);
  // Must come before `prepare`, since the ReadOnly case changes the permissions of this file.
  dir.write("out.txt", Before);
  // Calling an empty std::function would throw, and several cases have nothing to prepare.
  if (r.prepare) r.prepare(dir);
  const commands::GrowthOutcome outcome = run(r.command, dir);
  EXPECT_EQ(outcome.status, commands::ExitTrouble);
  EXPECT_EQ(error_of(outcome), r.error);
  EXPECT_EQ(outcome.standard_output, "");
  // Checked for every case, also when the output has another name or is standard output.
  EXPECT_EQ(dir.read("out.txt"), Before);
  EXPECT_EQ(dir.read("DD1.REF"), demo("DD1.REF"));
  EXPECT_FALSE(dir.exists("dd3.ref"));
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
  }
}

// Names each test after its case, as in Refusals/GrowthRefusal.LeavesTheOutputAsItWas/Fifo, so
// that one can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Refusals, GrowthRefusal, ::testing::ValuesIn(Refusals),
                         [](const auto& info) { return std::string(info.param.name); });

struct CommandLine {
  // The arguments after the word "growth", which the test puts in front.
  std::vector<const char*> args;
  std::string error;  // empty: parsed into `command`
  GrowthCommand command = {};
};

TEST(GrowthCommandLine, OptionsAndErrors) {
  // Starts from the plain command for A and B and applies `change`, so that a row states only the
  // options that its arguments set.
  const auto with = [](std::function<void(GrowthCommand&)> change) {
    GrowthCommand command = growth("A", "B");
    change(command);
    return command;
  };
  // Values may stand apart, be joined to a short option (-n0) or follow '='. Options may come
  // before, between or after the files, "--" ends them, and "--output=-" leaves the output at its
  // default. An error names the short form even when the long one was typed, as --depth=x shows.
  // The "-1" after -n is taken as its value and refused as a number, not read as another option.
  const std::vector<CommandLine> lines = {
      {{"A", "B"}, "", growth("A", "B")},
      {{"-d", "2", "-n0", "--format=json", "A", "B", "-o", "F"}, "", with([](GrowthCommand& c) {
         c.options.depth = 2;
         c.options.top = 0;
         c.format = GrowthFormat::Json;
         c.output = "F";
       })},
      {{"A", "--top", "5", "--depth=0", "--output=-", "B", "--format", "text"},
       "",
       with([](GrowthCommand& c) {
         c.options.depth = 0;
         c.options.top = 5;
       })},
      {{"-oF", "--", "-A", "B"},
       "",
       [] {
         // Built by a lambda called on the spot, because `with` has A as its older file and this
         // row needs "-A".
         GrowthCommand c = growth("-A", "B");
         c.output = "F";
         return c;
       }()},
      {{"A"}, "growth takes two files, OLDER and NEWER"},
      {{"A", "B", "C"}, "growth takes two files, OLDER and NEWER"},
      {{"-n", "-1", "A", "B"}, "-n takes a number of rows, not '-1'"},
      {{"--depth=x", "A", "B"}, "-d takes a number of levels, not 'x'"},
      {{"--format", "csv", "A", "B"}, "--format takes text or json, not 'csv'"},
      {{"-o", "", "A", "B"}, "the output file name is empty"},
      {{"A", "B", "-d"}, "option '-d' needs a value"},
      {{"A", "B", "--top"}, "option '--top' needs a value"},
      {{"-l", "A", "B"}, "unknown option '-l'"},
      {{"--locations-only", "A", "B"}, "unknown option '--locations-only'"},
  };
  for (const CommandLine& line : lines) {
    std::vector<const char*> args{"growth"};
    args.insert(args.end(), line.args.begin(), line.args.end());
    const commands::Invocation parsed = commands::parse_command_line(args);
    std::string shown;
    // Joins the arguments for the failure messages, so a failed check shows which command line it
    // was.
    for (const char* arg : line.args) shown += std::string(arg) + " ";
    if (!line.error.empty()) {
      const auto* error = std::get_if<commands::UsageError>(&parsed);
      // ASSERT rather than EXPECT, because the next line reads through the pointer, which is null
      // when parsing gave something other than an error.
      ASSERT_NE(error, nullptr) << shown;
      EXPECT_EQ(error->message, line.error) << shown;
      // A refused line has no command to compare, so the checks below are for parsed lines only.
      continue;
    }
    const auto* command = std::get_if<GrowthCommand>(&parsed);
    ASSERT_NE(command, nullptr) << shown;
    EXPECT_EQ(command->older, line.command.older) << shown;
    EXPECT_EQ(command->newer, line.command.newer) << shown;
    EXPECT_EQ(command->output, line.command.output) << shown;
    EXPECT_EQ(command->format, line.command.format) << shown;
    EXPECT_EQ(command->options.top, line.command.options.top) << shown;
    EXPECT_EQ(command->options.depth, line.command.options.depth) << shown;
  }
  // Help is given even though the second file is missing, so --help takes precedence over the
  // count of files.
  EXPECT_TRUE(std::holds_alternative<commands::ShowHelp>(
      commands::parse_command_line(std::vector<const char*>{"growth", "A", "--help"})));
}

}  // namespace
