// Whole files or none: a create killed at any moment, or stopped by a full disk, leaves every
// reference complete or the older one, and the listing unless the new reference is complete;
// the next create clears what a killed one left. A file that is no listing is kept.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "listing_pair.h"
#include "one_shot_rig.h"
#include "pc/replacing_file.h"
#include "support/non_listings.h"
#include "support/small_disk.h"

namespace {

namespace fs = std::filesystem;
using pc::DosCall;

// A listing of `files` files (in reference form, which is a listing too) and the reference
// create makes of it.
struct Snapshot {
  std::string listing;
  std::string reference;
};

Snapshot make_snapshot(std::uint64_t files) {
  const test::TempDir scratch;
  bench::write_pair((scratch / "DIR_FILS.LST").string(), (scratch / "newer").string(),
                    {.files = files});
  Snapshot snapshot{scratch.read("DIR_FILS.LST"), {}};
  const test::Shot made = test::run_shot(scratch, {"create"});
  EXPECT_EQ(made.status, 0) << made.err;
  snapshot.reference = scratch.read("DD1.REF");
  return snapshot;
}

// Runs the command in a child process that is killed at the nth call of a kind; false when
// the child ended otherwise.
bool killed_at(const test::TempDir& dir, const std::vector<std::string>& args, DosCall call,
               unsigned nth) {
  const int status = test::in_child([&] {
    pc::FaultPlan faults;
    faults.kill(call, nth);
    (void)test::run_shot(dir, args, faults);
    return 0;
  });
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(WholeReferences, AKilledCreateLeavesTheOlderOrTheCompleteReference) {
  // Large enough for several writes of the reference.
  const Snapshot snapshot = make_snapshot(8000);
  ASSERT_GT(snapshot.reference.size(), 3 * 64000u);
  const std::string older =
      "Directory of C:\\OLD\r\nOLD      TXT             1 01-02-03  4:05a\r\n";
  struct Moment {
    DosCall call;
    unsigned nth;
  };
  // The first and a later write, the commit, the close (before the rename into place), the
  // delete of the listing (after it).
  const std::vector<Moment> moments{{DosCall::Write, 1},  {DosCall::Write, 3},
                                    {DosCall::Commit, 1}, {DosCall::Close, 1},
                                    {DosCall::Rename, 1}, {DosCall::Delete, 1}};
  for (const bool replacing : {false, true}) {
    for (const Moment& moment : moments) {
      SCOPED_TRACE(std::string(replacing ? "-f, " : "new, ") +
                   std::string(pc::dos_call_name(moment.call)) + " " + std::to_string(moment.nth));
      const test::TempDir dir;
      dir.write("DIR_FILS.LST", snapshot.listing);
      if (replacing) dir.write("DD1.REF", older);
      const std::vector<std::string> args =
          replacing ? std::vector<std::string>{"create", "-f", "-n", "1"}
                    : std::vector<std::string>{"create"};
      ASSERT_TRUE(killed_at(dir, args, moment.call, moment.nth));

      const bool complete = dir.exists("DD1.REF") && dir.read("DD1.REF") == snapshot.reference;
      if (!complete) {
        EXPECT_EQ(dir.exists("DD1.REF"), replacing);
        EXPECT_TRUE(!replacing || dir.read("DD1.REF") == older);
        EXPECT_EQ(dir.read("DIR_FILS.LST"), snapshot.listing);
      }
      // Killed after the rename, before the delete: both are there.
      EXPECT_EQ(complete, moment.call == DosCall::Delete);
      EXPECT_TRUE(dir.exists("DIR_FILS.LST"));

      // The next create in the directory clears what the killed one left, and works.
      const test::Shot next = test::run_shot(dir, {"create", "-f", "-n", "1"});
      EXPECT_EQ(next.status, 0) << next.err;
      EXPECT_EQ(dir.read("DD1.REF"), snapshot.reference);
      EXPECT_EQ(dir.names(), std::vector<std::string>{"DD1.REF"});
    }
  }
}

// A full disk during create -f: the older reference stays whole, the listing stays, and no
// temporary is left. Once injected as a short write, and on a real small tmpfs where the test
// may mount one.
TEST(WholeReferences, AFullDiskKeepsTheOlderReference) {
  const Snapshot snapshot = make_snapshot(3000);
  const std::string older = snapshot.reference.substr(0, snapshot.reference.size() / 2);
  {
    const test::TempDir dir;
    dir.write("DIR_FILS.LST", snapshot.listing);
    dir.write("DD1.REF", older);
    pc::FaultPlan faults;
    faults.fail(DosCall::Write, 2);
    const test::Shot shot = test::run_shot(dir, {"create", "-f", "-n", "1"}, faults);
    EXPECT_EQ(shot.status, 2);
    EXPECT_NE(shot.err.find("DD1.REF: write error: No space left on device"), std::string::npos)
        << shot.err;
    EXPECT_EQ(dir.read("DD1.REF"), older);
    EXPECT_EQ(dir.read("DIR_FILS.LST"), snapshot.listing);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"DD1.REF", "DIR_FILS.LST"}));
  }
  // On a disk with room for the listing and the older reference, not for the new one as well:
  // a reference the size of one of the writes to the host, and one of many.
  for (const std::uint64_t files : {3000, 40000}) {
    SCOPED_TRACE(files);
    const Snapshot large = files == 3000 ? snapshot : make_snapshot(files);
    const std::string kept = large.reference.substr(0, large.reference.size() / 2);
    const test::SmallDisk disk(large.listing.size() + kept.size() + large.reference.size() / 2);
    if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    disk.write("DIR_FILS.LST", large.listing);
    disk.write("DD1.REF", kept);
    const test::Shot shot = test::run_shot(disk, {"create", "-f", "-n", "1"});
    EXPECT_EQ(shot.status, 2);
    EXPECT_NE(shot.err.find("DD1.REF: write error: No space left on device"), std::string::npos)
        << shot.err;
    EXPECT_EQ(disk.read("DD1.REF"), kept);
    EXPECT_EQ(disk.read("DIR_FILS.LST"), large.listing);
    EXPECT_EQ(disk.names(), (std::vector<std::string>{"DD1.REF", "DIR_FILS.LST"}));
  }
}

// A report written behind the run onto a disk that fills: the run fails with the disk's error,
// the report that stood under the name stays, and no temporary is left.
TEST(WholeReports, AFullDiskKeepsTheOlderReport) {
  const test::TempDir scratch;
  bench::write_pair((scratch / "DD1.REF").string(), (scratch / "DD2.REF").string(),
                    {.files = 40000, .changed = 0.5, .added = 0, .removed = 0});
  const std::string older = scratch.read("DD1.REF");
  const std::string newer = scratch.read("DD2.REF");
  const test::Shot full = test::run_shot(scratch, {"changed", "DD1.REF", "DD2.REF", "-o", "r"});
  ASSERT_EQ(full.status, 1) << full.err;
  const std::size_t report = scratch.read("r").size();
  const test::SmallDisk disk(older.size() + newer.size() + report / 2);
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  disk.write("DD1.REF", older);
  disk.write("DD2.REF", newer);
  disk.write("out.txt", "the older report");
  const test::Shot shot = test::run_shot(disk, {"changed", "DD1.REF", "DD2.REF", "-o", "out.txt"});
  EXPECT_EQ(shot.status, 2);
  EXPECT_NE(shot.err.find("out.txt: write error: No space left on device"), std::string::npos)
      << shot.err;
  EXPECT_EQ(disk.read("out.txt"), "the older report");
  EXPECT_EQ(disk.names(), (std::vector<std::string>{"DD1.REF", "DD2.REF", "out.txt"}));
}

// Creates at the same time in one directory each make a whole reference under a number of
// their own, or fail with nothing left behind: none replaces another's reference.
TEST(WholeReferences, CreatesAtOnceNeverShareANumber) {
  const Snapshot snapshot = make_snapshot(20000);
  const test::TempDir dir;
  dir.write("DIR_FILS.LST", snapshot.listing);
  const test::TempDir streams;
  // Started together, each in a process of its own, then waited for.
  std::array<pid_t, 3> children{};
  for (std::size_t n = 0; n < children.size(); ++n) {
    children[n] = test::start_child([&] {
      const test::Shot shot = test::run_shot(dir, {"create"});
      streams.write("out" + std::to_string(n), shot.out);
      return shot.status;
    });
  }
  std::vector<std::string> made;
  for (std::size_t n = 0; n < children.size(); ++n) {
    const int status = test::wait_child(children[n]);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 0) made.push_back(streams.read("out" + std::to_string(n)));
  }
  ASSERT_FALSE(made.empty());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(std::adjacent_find(made.begin(), made.end()), made.end());
  for (const std::string& name : dir.names()) {
    EXPECT_FALSE(pc::is_temporary_name(name)) << name;
    EXPECT_TRUE(name == "DIR_FILS.LST" || dir.read(name) == snapshot.reference) << name;
  }
  EXPECT_EQ(dir.names().size(), made.size() + (dir.exists("DIR_FILS.LST") ? 1 : 0));
}

// A file with no location heading near its start is no listing: create keeps it and says so
// in one line; the comparisons refuse it too.
TEST(NotAListing, IsKeptByCreate) {
  const auto files = test::non_listings("Directory of C:\\\r\nA        TXT  1 01-02-03  4:05a\r\n");
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    const test::TempDir dir;
    dir.write("DIR_FILS.LST", bytes);
    const test::Shot shot = test::run_shot(dir, {"create"});
    EXPECT_EQ(shot.status, 2);
    EXPECT_EQ(shot.out, "");
    EXPECT_TRUE(shot.err.starts_with("driftdet: DIR_FILS.LST: not a listing (")) << shot.err;
    EXPECT_EQ(std::count(shot.err.begin(), shot.err.end(), '\n'), 1);
    EXPECT_EQ(dir.read("DIR_FILS.LST"), bytes);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"DIR_FILS.LST"});
  }
}

}  // namespace
