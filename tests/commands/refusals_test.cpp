// What the comparisons refuse before they write anything, and reports written whole: a file
// that is no listing, a file whose locations go backwards, a report under a snapshot's name, a
// report killed half way, a current directory that is gone.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/run.h"
#include "listing_pair.h"
#include "one_shot_rig.h"
#include "pc/replacing_file.h"
#include "support/non_listings.h"

namespace {

namespace fs = std::filesystem;
using pc::DosCall;

const std::string Older =
    "Directory of C:\\A\r\nONE      TXT            10 01-02-03  4:05a\r\n"
    "Directory of C:\\B\r\nTWO      TXT            20 01-02-03  4:05a\r\n"
    "Directory of C:\\C\r\nTHREE    TXT            30 01-02-03  4:05a\r\n";

TEST(Refused, FilesThatAreNoListing) {
  const auto files = test::non_listings(Older);
  for (const auto& [what, bytes] : files) {
    for (const char* command : {"new", "missing", "changed"}) {
      for (const bool older_is_bad : {true, false}) {
        SCOPED_TRACE(what + ", " + command + (older_is_bad ? ", OLDER" : ", NEWER"));
        const test::TempDir dir;
        dir.write("good.ref", Older);
        dir.write("bad", bytes);
        const std::string older = older_is_bad ? "bad" : "good.ref";
        const std::string newer = older_is_bad ? "good.ref" : "bad";
        const test::Shot shot = test::run_shot(dir, {command, older, newer, "-o", "out.txt"});
        EXPECT_EQ(shot.status, 2);
        EXPECT_EQ(shot.out, "");
        EXPECT_TRUE(shot.err.starts_with("driftdet: bad: not a listing (")) << shot.err;
        EXPECT_EQ(std::count(shot.err.begin(), shot.err.end(), '\n'), 1);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"bad", "good.ref"}));
      }
    }
  }
}

// Every comparison, in every format, refuses before it writes: an output that was there stays
// as it was, and nothing else is made beside it.
TEST(Refused, NoListingLeavesAnEarlierOutputAsItWas) {
  const std::vector<std::vector<std::string>> commands{
      {"new"}, {"missing", "-l"}, {"changed"}, {"compare"}, {"compare", "-l"}};
  for (const auto& [what, bytes] : test::non_listings(Older)) {
    for (const auto& command : commands) {
      for (const char* format : {"report", "json", "list"}) {
        SCOPED_TRACE(what + ", " + command[0] + (command.size() > 1 ? " -l" : "") + ", " + format);
        const test::TempDir dir;
        dir.write("good.ref", Older);
        dir.write("bad", bytes);
        dir.write("out.txt", "an earlier report\n");
        std::vector<std::string> args = command;
        args.insert(args.end(), {"--format", format, "good.ref", "bad", "-o", "out.txt"});
        const test::Shot shot = test::run_shot(dir, args);
        EXPECT_EQ(shot.status, 2);
        EXPECT_EQ(shot.out, "");
        EXPECT_TRUE(shot.err.starts_with("driftdet: bad: not a listing (")) << shot.err;
        EXPECT_EQ(std::count(shot.err.begin(), shot.err.end(), '\n'), 1);
        EXPECT_EQ(dir.read("out.txt"), "an earlier report\n");
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"bad", "good.ref", "out.txt"}));
      }
    }
  }
}

// The merge rests on the location order: a file whose locations go backwards is refused,
// naming it and the location; a repeated location is no disorder. Standard output already
// written stays; a report file is not put in place, and an earlier one stays.
TEST(Refused, LocationsOutOfOrder) {
  const std::string backwards =
      "Directory of C:\\A\r\nONE      TXT            10 01-02-03  4:05a\r\n"
      "Directory of C:\\C\r\nTHREE    TXT            31 01-02-03  4:05a\r\n"
      "Directory of C:\\B\r\nTWO      TXT            21 01-02-03  4:05a\r\n";
  const std::string repeated = Older + "Directory of C:\\C\r\nFOUR     TXT 1 01-02-03  4:05a\r\n";
  for (const char* command : {"new", "missing", "changed"}) {
    for (const bool older_is_bad : {true, false}) {
      SCOPED_TRACE(std::string(command) + (older_is_bad ? ", OLDER" : ", NEWER"));
      const test::TempDir dir;
      dir.write("good.ref", Older);
      dir.write("bad.ref", backwards);
      dir.write("out.txt", "an earlier report");
      const std::string older = older_is_bad ? "bad.ref" : "good.ref";
      const std::string newer = older_is_bad ? "good.ref" : "bad.ref";
      const test::Shot shot = test::run_shot(dir, {command, older, newer, "-o", "out.txt"});
      EXPECT_EQ(shot.status, 2);
      EXPECT_EQ(shot.err, "driftdet: bad.ref: locations out of order: C:\\B comes after C:\\C\n");
      EXPECT_EQ(dir.read("out.txt"), "an earlier report");
      EXPECT_EQ(dir.names(), (std::vector<std::string>{"bad.ref", "good.ref", "out.txt"}));
      EXPECT_EQ(test::run_shot(dir, {command, older, newer}).status, 2);

      dir.write("bad.ref", repeated);
      EXPECT_NE(test::run_shot(dir, {command, older, newer}).status, 2);
    }
  }
}

// A report never takes a snapshot's name, existing or not, in any case; other names are
// written as before.
TEST(Refused, ReportsUnderASnapshotsName) {
  for (const std::string name :
       {"DD1.REF", "dd7.ref", "Dd.ReF", "DD-old.REF", "DIR_FILS.LST", "dir_fils.lst"}) {
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(name + (existing ? ", existing" : ""));
      const test::TempDir dir;
      dir.write("a.ref", Older);
      if (existing) dir.write(name, "a snapshot");
      const test::Shot shot = test::run_shot(dir, {"new", "a.ref", "a.ref", "-o", name});
      EXPECT_EQ(shot.status, 2);
      EXPECT_EQ(shot.err, "driftdet: " + name +
                              ": cannot be written: a report never takes the name of a snapshot "
                              "file (DD*.REF, DIR_FILS.LST)\n");
      EXPECT_TRUE(!existing || dir.read(name) == "a snapshot");
      EXPECT_EQ(dir.names().size(), existing ? 2u : 1u);
    }
  }
  for (const std::string name : {"DD1.REF.txt", "report.ref", "xDD1.REF", "DIR_FILS.TXT"}) {
    SCOPED_TRACE(name);
    const test::TempDir dir;
    dir.write("a.ref", Older);
    EXPECT_EQ(test::run_shot(dir, {"new", "a.ref", "a.ref", "-o", name}).status, 0);
    EXPECT_TRUE(dir.exists(name));
  }
}

// A report killed at any moment is the earlier one or the complete new one; the next run of
// it clears what the killed one left.
TEST(WholeReports, AKilledRunLeavesTheEarlierOrTheCompleteReport) {
  const test::TempDir dir;
  bench::write_pair((dir / "older.ref").string(), (dir / "newer.ref").string(),
                    {.files = 20000, .changed = 0.3});
  const std::vector<std::string> args{"changed", "older.ref", "newer.ref", "-o", "report.txt"};
  ASSERT_EQ(test::run_shot(dir, args).status, 1);
  const std::string complete = dir.read("report.txt");
  ASSERT_GT(complete.size(), 3 * 64000u);
  struct Moment {
    DosCall call;
    unsigned nth;
  };
  for (const Moment& moment : std::vector<Moment>{
           {DosCall::Write, 1}, {DosCall::Write, 3}, {DosCall::Commit, 1}, {DosCall::Close, 1}}) {
    SCOPED_TRACE(std::string(pc::dos_call_name(moment.call)) + " " + std::to_string(moment.nth));
    dir.write("report.txt", "an earlier report");
    const int status = test::in_child([&] {
      pc::FaultPlan faults;
      faults.kill(moment.call, moment.nth);
      (void)test::run_shot(dir, args, faults);
      return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(dir.read("report.txt"), "an earlier report");
    EXPECT_EQ(dir.names().size(), 4u);  // the two files, the report, a temporary
    EXPECT_EQ(test::run_shot(dir, args).status, 1);
    EXPECT_EQ(dir.read("report.txt"), complete);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"newer.ref", "older.ref", "report.txt"}));
  }
}

// A current directory that is gone is one line and status 2, never an abort.
TEST(StartUp, ADeletedCurrentDirectoryIsTrouble) {
  const test::TempDir streams;
  const test::TempDir gone;
  gone.write("a.ref", Older);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"create"}, {"new", (gone / "a.ref").string(), (gone / "a.ref").string()}}) {
    SCOPED_TRACE(args[0]);
    const int status = test::in_child([&] {
      const fs::path here = gone / "here";
      fs::create_directory(here);
      if (::chdir(here.c_str()) != 0 || ::rmdir(here.c_str()) != 0) return 100;
      commands::Context context;
      context.errors = ::open((streams / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      std::vector<const char*> words;
      for (const std::string& arg : args) words.push_back(arg.c_str());
      const int code = commands::run(commands::parse_command_line(words), context);
      ::close(context.errors);
      return code;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(streams.read("err"),
              "driftdet: cannot read the current directory: No such file or directory\n");
  }
}

}  // namespace
