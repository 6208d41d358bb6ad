// The scantree command as users run it: options, exit statuses, faults and interruption.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>
#include <tuple>

#include "scantree/options.h"

#include "pc/replacing_file.h"
#include "support/tree_fixture.h"

namespace scantree_test {
namespace {

// Starts scantree with `args` in `cwd`; as root the command runs as nobody, so that file
// permissions apply to it.
pid_t start(const std::vector<std::string>& args, const std::string& cwd, const std::string& out,
            const std::string& err, bool drop_root) {
  // Returns while the scan may still be running, so that a test can signal it; the caller collects
  // the exit with wait_for.
  return start_program(SCANTREE_BINARY, args, cwd, out, err, drop_root);
}

// Runs the command to its end in the tree's work directory, which is where a relative output name
// or pattern file is looked up. Tests that need another directory, or a scan still running, use
// start instead.
Result run_command(const TempTree& tree, const std::vector<std::string>& args,
                   bool drop_root = false) {
  return run_program(SCANTREE_BINARY, args, tree.work(), tree.work(), drop_root);
}

TEST(Command, HelpVersionAndUsageErrors) {
  TempTree tree;
  const std::string usage = "Usage: scantree [OPTION]... [DIR]\n";
  const Result help = run_command(tree, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: scantree [OPTION]... [DIR]\n")) << help.out;
  const Result version = run_command(tree, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("scantree ")) << version.out;
  // Each of these must end with status 2 and a message followed by the usage line. "--exclude=//"
  // fails because the pattern names nothing, and "--" does not make a second directory acceptable.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--bogus"},
                                              {"a", "b"},
                                              {"--output"},
                                              {"--output="},
                                              {"--exclude"},
                                              {"--exclude="},
                                              {"--exclude=//"},
                                              {"--exclude-from"},
                                              {"--exclude-from="},
                                              {"--digest=yes"},
                                              {"-qz"},
                                              {"-qo"},
                                              {"--names-from"},
                                              {"--fresh-names", "--names-from=x"},
                                              {"--", "a", "b"}}) {
    const Result r = run_command(tree, bad);
    EXPECT_EQ(r.status, 2) << bad[0];
    EXPECT_TRUE(r.err.starts_with("scantree: ")) << r.err;
    EXPECT_TRUE(r.err.ends_with("\nUsage: scantree [OPTION]... [DIR]\n")) << r.err;
  }
  // In a bundle the message names the faulty letter alone: '-q' is fine, so "-qz" is reported as
  // '-z'.
  EXPECT_EQ(run_command(tree, {"-qz"}).err, "scantree: unknown option '-z'\n" + usage);
  EXPECT_EQ(run_command(tree, {"-qo"}).err, "scantree: option '-o' needs a file\n" + usage);
  EXPECT_EQ(run_command(tree, {"--exclude"}).err,
            "scantree: option '--exclude' needs a pattern\n" + usage);
  EXPECT_EQ(run_command(tree, {"--digest=yes"}).err,
            "scantree: option '--digest' takes no value\n" + usage);
  // None of the runs above, help and version included, may leave a listing behind.
  EXPECT_FALSE(std::filesystem::exists(tree.listing_path()));
}

// Command lines as getopt_long reads them: bundled letters, values joined or apart, options after
// the directory, "--" before a directory that looks like an option.
TEST(Command, CommandLines) {
  using Words = std::vector<const char*>;
  const struct {
    Words words;
    // Members not named in a row keep their defaults, so a row also checks that its words switch
    // on nothing else.
    scantree::Options expected;
  } cases[] = {
      {{"-qo", "F", "DIR"}, {.directory = "DIR", .output = "F", .quiet = true}},
      {{"-qxoF"}, {.output = "F", .cross_filesystems = true, .quiet = true}},
      {{"--output=F", "DIR"}, {.directory = "DIR", .output = "F"}},
      {{"--output", "F"}, {.output = "F"}},
      {{"DIR", "-q", "--digest"}, {.directory = "DIR", .quiet = true, .digest = true}},
      {{"--", "-q"}, {.directory = "-q"}},
      {{"-"}, {.directory = "-"}},
      {{"--attributes", "--fresh-names"}, {.attributes = true, .fresh_names = true}},
      {{"--names-from", "DD1.REF"}, {.names_from = "DD1.REF"}},
      {{"--names-from=OLD.LST"}, {.names_from = "OLD.LST"}},
      {{"--exclude", "*.o", "--exclude=tmp/", "--exclude-from=F"},
       {.excludes = {"*.o", "tmp/"}, .exclude_files = {"F"}}},
  };
  for (const auto& c : cases) {
    const scantree::ParsedCommandLine parsed = scantree::parse_command_line(c.words);
    const std::string line = ::testing::PrintToString(c.words);
    // A set exit status would mean that parsing already ended the run, and the options would then
    // say nothing.
    ASSERT_FALSE(parsed.exit_status) << line;
    const scantree::Options& o = parsed.options;
    const scantree::Options& e = c.expected;
    EXPECT_EQ(o.directory, e.directory) << line;
    EXPECT_EQ(o.output, e.output) << line;
    EXPECT_EQ(std::tie(o.cross_filesystems, o.quiet, o.digest, o.attributes, o.fresh_names),
              std::tie(e.cross_filesystems, e.quiet, e.digest, e.attributes, e.fresh_names))
        << line;
    EXPECT_EQ(o.names_from, e.names_from) << line;
    EXPECT_EQ(o.excludes, e.excludes) << line;
    EXPECT_EQ(o.exclude_files, e.exclude_files) << line;
  }
}

TEST(Command, WritesDirFilsLstInTheCurrentDirectory) {
  TempTree tree;
  tree.make_file("a.txt", 5);
  const Result r = run_command(tree, {tree.root()});
  EXPECT_EQ(r.status, 0) << r.err;
  // Not a terminal: no progress line, only the summary.
  EXPECT_EQ(r.err, "scantree: 1 directory, 1 file, 5 bytes listed in DIR_FILS.LST\n");
  // Parsing the file shows that a real listing was written, not just that the summary claims one.
  EXPECT_EQ(parse_listing(tree.read_listing()).total_files, 1u);
  const Result quiet = run_command(tree, {"-q", "--output=other.lst", tree.root()});
  EXPECT_EQ(quiet.status, 0);
  // Quiet drops the summary as well as the progress line.
  EXPECT_EQ(quiet.err, "");
  EXPECT_TRUE(std::filesystem::exists(tree.work() + "/other.lst"));
}

TEST(Command, DashWritesTheListingToStandardOutput) {
  TempTree tree;
  tree.make_file("a.txt", 5);
  const Result r = run_command(tree, {"-o", "-", tree.root()});
  EXPECT_EQ(r.status, 0) << r.err;
  // The summary goes to standard error, so that standard output holds the listing alone and can be
  // parsed as it is.
  EXPECT_EQ(r.err, "scantree: 1 directory, 1 file, 5 bytes listed on standard output\n");
  EXPECT_EQ(parse_listing(r.out).total_files, 1u);
  EXPECT_FALSE(std::filesystem::exists(tree.listing_path()));
  // The dash must not be taken as a file name in the current directory either.
  EXPECT_FALSE(std::filesystem::exists(tree.work() + "/-"));
}

TEST(Command, MissingDirectoryWritesNothing) {
  TempTree tree;
  // An earlier listing is put in place first, so that a run which truncates or replaces it before
  // failing is noticed.
  write_file(tree.listing_path(), "earlier listing");
  const Result r = run_command(tree, {tree.path("nonexistent")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("nonexistent"), std::string::npos);
  EXPECT_EQ(read_file(tree.listing_path()), "earlier listing");
}

TEST(Command, UnreadableDirectoryIsWarnedAboutAndKeepsItsHeading) {
  TempTree tree;
  tree.make_dir("open");
  tree.make_dir("shut");
  tree.make_file("open/a.txt", 1);
  tree.make_file("shut/hidden.txt", 1);
  tree.make_dir("unsearchable");  // names can be read, but not looked up
  tree.make_file("unsearchable/lost.txt", 1);
  ::chmod(tree.work().c_str(), 0777);
  ::chmod(tree.path("shut").c_str(), 0);
  ::chmod(tree.path("unsearchable").c_str(), 0444);
  // The work directory was opened to everyone above because the command, running as nobody, has to
  // create its listing there.
  const Result r = run_command(tree, {tree.root()}, /*drop_root=*/true);
  // Status 1 means a listing was written but something could not be read; status 2 is for runs
  // that fail altogether.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("cannot read directory '" + tree.path("shut") + "'"), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("cannot read '" + tree.path("unsearchable/lost.txt") + "'"),
            std::string::npos)
      << r.err;
  // Only open/a.txt is counted. The shut directory gives one warning and the name that cannot be
  // looked up gives the other.
  EXPECT_NE(r.err.find("1 file, 1 byte listed in DIR_FILS.LST; 2 warnings"), std::string::npos)
      << r.err;
  const ParsedListing parsed = parse_listing(tree.read_listing());
  // The root, open, shut and unsearchable, in this order; the indexes below rely on it.
  ASSERT_EQ(parsed.directories.size(), 4u);
  EXPECT_TRUE(parsed.directories[2].location.ends_with("\\shut"));
  // The directory keeps its heading though none of its names could be read.
  EXPECT_TRUE(parsed.directories[2].files.empty());
  EXPECT_TRUE(parsed.directories[3].location.ends_with("\\unsearchable"));
  EXPECT_EQ(parsed.total_files, 1u);
}

// Directories are read on several threads, yet what cannot be read is told in the order of
// the listing: each unreadable directory where it stands, and the names of an unsearchable
// directory (more than one thread looks them up) in the order the directory gives them.
TEST(Command, WarningsComeInTheOrderOfTheListing) {
  TempTree tree;
  std::set<std::string> shut;
  for (int i = 0; i < 120; ++i) {
    const std::string dir = "d" + std::to_string(i);
    tree.make_dir(dir);
    tree.make_file(dir + "/f.txt");
    // Picks d3, d28, d53, d78 and d103, five directories spread over the walk, so that their
    // warnings have others between them.
    if (i % 25 == 3) shut.insert(tree.path(dir));
  }
  const std::string unsearchable = tree.path("d60/unsearchable");
  tree.make_dir("d60/unsearchable");
  // Enough names to be shared between threads, which could then finish in any order.
  for (int i = 0; i < 700; ++i) tree.make_file("d60/unsearchable/name " + std::to_string(i));
  ::chmod(tree.work().c_str(), 0777);
  for (const std::string& dir : shut) ::chmod(dir.c_str(), 0);
  ::chmod(unsearchable.c_str(), 0444);
  std::string expected;
  // The expected text is built by following the listing's order, adding a warning at the place
  // where each fault is met.
  for (const std::string& dir : walk_order(tree.root(), shut)) {
    if (shut.contains(dir)) {
      expected += "scantree: cannot read directory '" + dir + "': Permission denied\n";
    }
    if (dir != unsearchable) continue;
    // Takes the names in the order the directory gives them, without sorting. Only the paths are
    // used, because mode 0444 lets names be read but not looked up.
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      expected += "scantree: cannot read '" + e.path().string() + "': Permission denied\n";
    }
  }
  expected +=
      "scantree: 122 directories, 115 files, 0 bytes listed in DIR_FILS.LST; 705 warnings\n";
  const Result r = run_command(tree, {tree.root()}, /*drop_root=*/true);
  EXPECT_EQ(r.status, 1);
  // Compares all of standard error, so a warning that is missing, repeated or out of place fails
  // the test.
  EXPECT_EQ(r.err, expected);
}

TEST(Command, UnreadableFileGetsNoDigestAndAWarning) {
  TempTree tree;
  write_file(tree.path("open.txt"), "abc");
  write_file(tree.path("shut.txt"), "secret");
  ::chmod(tree.work().c_str(), 0777);
  ::chmod(tree.path("shut.txt").c_str(), 0);
  const Result r = run_command(tree, {"--digest", tree.root()}, /*drop_root=*/true);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("cannot read '" + tree.path("shut.txt") + "': Permission denied"),
            std::string::npos)
      << r.err;
  const ParsedListing parsed = parse_listing(tree.read_listing(), /*digests=*/true);
  ASSERT_EQ(parsed.directories.size(), 1u);
  ASSERT_EQ(parsed.directories[0].files.size(), 2u);
  // Depends on the contents "abc" written above; the two have to change together.
  EXPECT_EQ(parsed.directories[0].files[0].digest, "ba7816bf8f01cfea");
  // The file stays in the listing with "-" in place of the digest, since its name and size can be
  // had without opening it.
  EXPECT_EQ(parsed.directories[0].files[1].digest, "-");
  EXPECT_EQ(parsed.directories[0].files[1].long_name, "shut.txt");
}

TEST(Command, ExcludedDirectoryIsNeverOpened) {
  TempTree tree;
  tree.make_dir("private");
  tree.make_file("private/x.txt");
  tree.make_file("kept.txt");
  ::chmod(tree.work().c_str(), 0777);
  ::chmod(tree.path("private").c_str(), 0);
  // The command is given the bare name "patterns", which it finds because it runs in the work
  // directory.
  write_file(tree.work() + "/patterns", "# nothing of it can be read\nprivate/\n");
  const Result r =
      run_command(tree, {"--exclude-from", "patterns", tree.root()}, /*drop_root=*/true);
  // Status 0 is the proof that the directory was not opened: with mode 0 an attempt would have
  // given a warning and status 1.
  EXPECT_EQ(r.status, 0) << r.err;
  // The excluded directory counts once; the file inside it is not counted, because it was never
  // seen.
  EXPECT_EQ(r.err,
            "scantree: 1 directory, 1 file, 0 bytes listed in DIR_FILS.LST; 1 excluded by "
            "pattern\n");
  const Result missing = run_command(tree, {"--exclude-from=nowhere", tree.root()});
  // A pattern file that cannot be read ends the run, rather than letting it list what the user
  // meant to leave out.
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read pattern file 'nowhere'"), std::string::npos)
      << missing.err;
}

// Run from a snapshot directory inside the tree it scans, scantree lists none of the snapshot
// files there: earlier listings, references, its own temporary file.
TEST(Command, SnapshotFilesBesideTheListingAreNotListed) {
  TempTree tree;
  tree.make_dir("snapshots");
  tree.make_dir("other");
  // In the snapshot directory DD1.REF, dd2.ref, DD.REF and DIR_FILS.LST are to be left out,
  // whatever their case. notes.txt and DD1.REF.bak are ordinary files, and so are the same
  // snapshot names in the other directory.
  for (const char* name :
       {"snapshots/DD1.REF", "snapshots/dd2.ref", "snapshots/DD.REF", "snapshots/DIR_FILS.LST",
        "snapshots/notes.txt", "snapshots/DD1.REF.bak", "other/DD1.REF", "other/DIR_FILS.LST"}) {
    write_file(tree.path(name), "x");
  }
  tree.make_dir("snapshots/DD3.REF");  // a directory is no snapshot
  // Gives the snapshot directory a second path. The link itself is expected in the listing as a
  // plain entry that is not followed.
  ASSERT_EQ(::symlink("snapshots", tree.path("link").c_str()), 0);
  const std::string snapshots = tree.path("snapshots");
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string listing;
  } cases[] = {
      {"from the snapshot directory", {tree.root()}, snapshots + "/DIR_FILS.LST"},
      {"to it through a link",
       {"-o", tree.path("link/DIR_FILS.LST"), tree.root()},
       snapshots + "/DIR_FILS.LST"},
      {"under another name", {"-o", "new.lst", tree.root()}, snapshots + "/new.lst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Uses start because run_command would run in the work directory, and these cases need the
    // snapshot directory as the current one.
    const pid_t pid = start(c.args, snapshots, tree.work() + "/out", tree.work() + "/err", false);
    EXPECT_EQ(wait_for(pid), 0);
    const std::string err = read_file(tree.work() + "/err");
    // The count is 4 in every run: the first replaces DIR_FILS.LST instead of adding a file, and
    // the directory DD3.REF is not counted.
    EXPECT_TRUE(err.starts_with("scantree: left out 4 snapshot files of the listing's directory"))
        << err;
    const ParsedListing parsed = parse_listing(read_file(c.listing));
    std::set<std::string> listed;
    for (const ListedDirectory& dir : parsed.directories) {
      // Cuts off the root's own location, so that the expected names do not depend on where the
      // temporary tree lies.
      const std::string below = dir.location.substr(location_of(tree.root()).size());
      for (const ListedFile& f : dir.files) {
        // A file without a long name is known by its padded key alone, which is why DD1.REF
        // appears below as "DD1      REF ".
        listed.insert(below + "\\" + (f.long_name.empty() ? f.key : f.long_name));
      }
    }
    EXPECT_EQ(listed,
              (std::set<std::string>{"\\link", "\\other\\DD1      REF ", "\\other\\DIR_FILS LST ",
                                     "\\snapshots\\DD1.REF.bak", "\\snapshots\\notes.txt"}));
    EXPECT_EQ(parsed.directories.size(), 4u);  // the root, other, snapshots, snapshots/DD3.REF
  }
}

// Temporary files of whole files beside the listing are no part of the tree: DRIFTDET's and
// scantree's own, being written or left by a kill. The one a killed scan left goes; the others
// are not scantree's to remove.
TEST(Command, TemporaryFilesBesideTheListingAreNotListedAndItsOwnLeftoverGoes) {
  TempTree tree;
  tree.make_dir("snapshots");
  // One leftover of the listing itself, two temporaries of references, and .notes.tmp, which only
  // resembles them.
  for (const char* name : {"snapshots/.DIR_FILS.LST.AbCd12.tmp", "snapshots/.DD1.REF.xyzXYZ.tmp",
                           "snapshots/.DD2.REF.being0.tmp", "snapshots/.notes.tmp"}) {
    write_file(tree.path(name), "x");
  }
  // A reference being written holds its lock.
  const int writing = ::open(tree.path("snapshots/.DD2.REF.being0.tmp").c_str(), O_RDONLY);
  ASSERT_GE(writing, 0);
  // The lock lasts as long as this open file, so the descriptor is closed only after the scan has
  // ended.
  ASSERT_EQ(::flock(writing, LOCK_EX), 0);
  const std::string snapshots = tree.path("snapshots");
  const pid_t pid =
      start({"--quiet", tree.root()}, snapshots, tree.work() + "/out", tree.work() + "/err", false);
  EXPECT_EQ(wait_for(pid), 0);
  ::close(writing);
  const ParsedListing parsed = parse_listing(read_file(snapshots + "/DIR_FILS.LST"));
  std::set<std::string> listed;
  for (const ListedDirectory& dir : parsed.directories) {
    for (const ListedFile& f : dir.files) listed.insert(f.long_name.empty() ? f.key : f.long_name);
  }
  // .notes.tmp lacks the form of the others, a target name followed by a random part, so it is
  // listed like any file.
  EXPECT_EQ(listed, std::set<std::string>{".notes.tmp"});
  // This one belonged to the listing and nobody held its lock, so the scan removed it.
  EXPECT_FALSE(std::filesystem::exists(snapshots + "/.DIR_FILS.LST.AbCd12.tmp"));
  // Unlocked as well, but made for a reference, so it is left out of the listing and yet stays on
  // disk.
  EXPECT_TRUE(std::filesystem::exists(snapshots + "/.DD1.REF.xyzXYZ.tmp"));
  EXPECT_TRUE(std::filesystem::exists(snapshots + "/.DD2.REF.being0.tmp"));
}

TEST(Command, OutputThatCannotBeWrittenIsAFailure) {
  TempTree tree;
  tree.make_file("a.txt");
  // The directories above the output file do not exist, and the scan is not expected to create
  // them.
  const Result r = run_command(tree, {"--output", tree.path("missing/dir/list.lst"), tree.root()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no listing written"), std::string::npos) << r.err;
}

// Kills a scan half-way through a tree big enough to take a while; for every signal the earlier
// listing must stay as it was, also while threads are hashing.
TEST(Command, InterruptedScanLeavesTheEarlierListingUntouched) {
  TempTree tree;
  // 100 directories of 1000 files make 100,000 entries, meant to keep the scan busy long enough
  // for the signal to arrive before it ends.
  for (int d = 0; d < 100; ++d) {
    const std::string dir = "dir" + std::to_string(d);
    tree.make_dir(dir);
    for (int f = 0; f < 1000; ++f) tree.make_file(dir + "/a long file name " + std::to_string(f));
  }
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::vector<int> signals;
  } runs[] = {
      {"plain", {"--quiet", tree.root()}, {SIGINT, SIGTERM, SIGHUP, SIGKILL}},
      {"with digests", {"--quiet", "--digest", tree.root()}, {SIGINT, SIGTERM, SIGHUP}},
  };
  for (const auto& [what, args, signals] : runs) {
    for (const int sig : signals) {
      SCOPED_TRACE(std::string(what) + ", " + ::strsignal(sig));
      const std::string earlier = "an earlier listing\r\n";
      // Written anew for every signal, because the clean-up scan after SIGKILL replaces the
      // listing.
      write_file(tree.listing_path(), earlier);
      const pid_t pid = start(args, tree.work(), "/dev/null", "/dev/null", false);
      // Wait until the scan has written part of its listing, then stop it.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      bool half_way = false;
      while (!half_way && std::chrono::steady_clock::now() < deadline) {
        for (const auto& e : std::filesystem::directory_iterator(tree.work())) {
          std::error_code ec;
          // Any other file with contents is the temporary being filled. It may vanish between
          // reading the directory and asking its size; file_size then returns the largest value,
          // which is above 0, so the error code has to be checked too.
          if (e.path().filename() != "DIR_FILS.LST" && e.file_size(ec) > 0 && !ec) half_way = true;
        }
        // Kept short so that the poll notices the first output well before the scan is done.
        if (!half_way) std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      ASSERT_TRUE(half_way) << "the scan never wrote anything";
      ::kill(pid, sig);
      const int status = wait_for(pid);
      // wait_for gives a negative signal number for a killed process, so zero or more means an
      // ordinary exit. The scan has then replaced the earlier listing, and the checks below would
      // not apply.
      if (status >= 0) {
        ADD_FAILURE() << "the scan finished before it could be interrupted";
        continue;
      }
      // The process must die of the signal itself, even when it cleaned up first, so that its
      // parent can tell an interruption from an ordinary exit.
      EXPECT_EQ(status, -sig);
      EXPECT_EQ(read_file(tree.listing_path()), earlier);
      // Gathers whatever the work directory holds besides the listing; the command's output went
      // to /dev/null, so only a temporary can turn up.
      std::vector<std::string> left;
      for (const auto& e : std::filesystem::directory_iterator(tree.work())) {
        if (e.path().filename() != "DIR_FILS.LST") left.push_back(e.path().filename());
      }
      if (sig == SIGKILL) {
        // Nothing can clean up after SIGKILL: the temporary stays, never as the listing, until
        // the next scan finds it unlocked and removes it.
        ASSERT_EQ(left.size(), 1u);
        EXPECT_TRUE(pc::is_temporary_name(left[0])) << left[0];
        // An ordinary scan serves as the clean-up: the lock went with the killed process, so the
        // leftover counts as abandoned.
        EXPECT_EQ(run_command(tree, {"--quiet", tree.root()}).status, 0);
        EXPECT_FALSE(std::filesystem::exists(tree.work() + "/" + left[0]));
      } else {
        // left[0] is evaluated only when the check fails, and then the list has at least one name.
        EXPECT_TRUE(left.empty()) << "temporary file left behind: " << left[0];
      }
    }
  }
}

}  // namespace
}  // namespace scantree_test
