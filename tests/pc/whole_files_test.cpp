// Files that are never seen half written: create_whole writes under a temporary name, its close
// puts the file in place only once it was committed, and what stood under the name stays
// through every failure; the leftovers of killed writers are found by their lock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/key_script.h"
#include "pc/pc.h"
#include "pc/replacing_file.h"
#include "support/small_disk.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct WholeFilesTest : ::testing::Test {
  test::TempDir dir;
  pc::KeyScript script;
  pc::Pc pc{script, {.current_directory = dir.str()}};

  pc::Handle written(std::string_view name, pc::Replacing replacing, std::string_view text) {
    const auto handle = pc.dos.create_whole(name, replacing);
    EXPECT_TRUE(handle) << name;
    EXPECT_EQ(pc.dos.write(handle.value, bytes_of(text)).value, text.size());
    return handle.value;
  }
};

TEST(TemporaryNames, HaveTheirOneForm) {
  struct Case {
    std::string_view name;
    std::string_view final_name;  // empty: not a temporary name
  };
  for (const Case& c : std::vector<Case>{
           {".DD1.REF.aZ09xY.tmp", "DD1.REF"},
           {".changed.txt.ABCDEF.tmp", "changed.txt"},
           {"..x.000000.tmp", ".x"},
           {".DD1.REF.aZ09x.tmp", ""},   // five letters
           {".DD1.REF.aZ09x-.tmp", ""},  // not a letter or digit
           {"DD1.REF.aZ09xY.tmp", ""},   // no leading dot
           {".DD1.REF.aZ09xY.TMP", ""},  // another ending
           {"..aZ09xY.tmp", ""},         // no name
           {".DD1.REF_aZ09xY.tmp", ""},  // no dot before the letters
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pc::is_temporary_name(c.name), !c.final_name.empty());
    EXPECT_EQ(pc::final_name_of(c.name), c.final_name);
  }
}

// Until its close, the new file is a dot name beside the old one; the close puts it in place
// with the time it was given.
TEST_F(WholeFilesTest, ReplacesOnlyAtTheCloseAfterACommit) {
  dir.write("DD1.REF", "the older reference");
  const pc::Handle handle = written("DD1.REF", pc::Replacing::Allowed, "the new one");
  EXPECT_EQ(dir.read("DD1.REF"), "the older reference");
  const std::vector<std::string> names = dir.names();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(pc::final_name_of(names[0]), "DD1.REF");
  const pc::DosStamp stamp = pc::make_stamp(1998, 11, 2, 12, 40, 6);
  EXPECT_TRUE(pc.dos.set_stamp(handle, stamp));
  EXPECT_TRUE(pc.dos.commit(handle));
  EXPECT_TRUE(pc.dos.close(handle));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"DD1.REF"});
  EXPECT_EQ(dir.read("DD1.REF"), "the new one");
  struct stat info {};
  ASSERT_EQ(::stat((dir / "DD1.REF").c_str(), &info), 0);
  EXPECT_EQ(info.st_mtime, pc::time_from_stamp(stamp));
}

// Every way a whole file can end unfinished leaves what stood under its name, and no
// temporary: a close without a commit after the last write, each failure of the close, the
// end of the program with the file open.
TEST_F(WholeFilesTest, AnUnfinishedFileLeavesTheOlderOne) {
  struct Case {
    const char* what;
    bool written_after_commit;
    std::optional<pc::DosCall> fault;
  };
  for (const Case& c : std::vector<Case>{{"written after its commit", true, {}},
                                         {"a failed close", false, pc::DosCall::Close},
                                         {"a failed rename", false, pc::DosCall::Rename}}) {
    SCOPED_TRACE(c.what);
    dir.write("DD1.REF", "older");
    const pc::Handle handle = written("DD1.REF", pc::Replacing::Allowed, "new");
    EXPECT_TRUE(pc.dos.commit(handle));
    if (c.written_after_commit) {
      EXPECT_EQ(pc.dos.write(handle, bytes_of("more")).value, 4u);
    }
    if (c.fault) pc.dos.faults().fail(*c.fault);
    EXPECT_EQ(pc.dos.close(handle).ok(), !c.fault);
    EXPECT_EQ(dir.read("DD1.REF"), "older");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"DD1.REF"});
  }
  {
    pc::KeyScript keys;
    pc::Pc other{keys, {.current_directory = dir.str()}};
    const auto handle = other.dos.create_whole("DD1.REF", pc::Replacing::Allowed);
    ASSERT_TRUE(handle);
    EXPECT_EQ(other.dos.write(handle.value, bytes_of("new")).value, 3u);
    EXPECT_TRUE(other.dos.commit(handle.value));
  }
  EXPECT_EQ(dir.read("DD1.REF"), "older");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"DD1.REF"});
}

// A new file never replaces one: not one there at the create, nor one made while it was
// written (two creates of one new name keep both files).
TEST_F(WholeFilesTest, ANewFileRefusesAnExistingName) {
  dir.write("DD1.REF", "there before");
  EXPECT_EQ(pc.dos.create_whole("DD1.REF", pc::Replacing::Refused).error,
            pc::dos_error::FileExists);
  const pc::Handle handle = written("DD2.REF", pc::Replacing::Refused, "second");
  dir.write("DD2.REF", "made meanwhile");
  EXPECT_TRUE(pc.dos.commit(handle));
  const pc::DosStatus closed = pc.dos.close(handle);
  EXPECT_EQ(closed.error, pc::dos_error::FileExists);
  ASSERT_TRUE(pc.dos.last_failure());
  EXPECT_EQ(pc.dos.last_failure()->call, pc::DosCall::Rename);
  EXPECT_EQ(dir.read("DD2.REF"), "made meanwhile");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"DD1.REF", "DD2.REF"}));

  // With a next name, the file goes under the first one free.
  std::vector<std::string> next{"DD3.REF", "DD4.REF"};
  const auto handle2 = pc.dos.create_whole("DD5.REF", pc::Replacing::Refused, {}, {}, [&] {
    std::optional<std::string> name;
    if (!next.empty()) name = next.front(), next.erase(next.begin());
    return name;
  });
  ASSERT_TRUE(handle2);
  dir.write("DD5.REF", "made meanwhile");
  dir.write("DD3.REF", "made meanwhile");
  EXPECT_EQ(pc.dos.write(handle2.value, bytes_of("mine")).value, 4u);
  EXPECT_TRUE(pc.dos.commit(handle2.value));
  EXPECT_TRUE(pc.dos.close(handle2.value));
  EXPECT_EQ(dir.read("DD4.REF"), "mine");
  EXPECT_EQ(dir.read("DD3.REF"), "made meanwhile");
  EXPECT_EQ(dir.names().size(), 5u);
}

// What create refuses to empty, whole files refuse to replace; and nothing is ever written
// through a link.
TEST_F(WholeFilesTest, RefusesWhatCreateRefuses) {
  dir.write("INPUT.LST", "input");
  fs::create_hard_link(dir / "INPUT.LST", dir / "SAME.REF");
  dir.write("LOCKED.REF", "read-only");
  fs::permissions(dir / "LOCKED.REF", fs::perms::owner_read);
  fs::create_symlink("INPUT.LST", dir / "LINK.REF");
  fs::create_directory(dir / "DIR.REF");
  const auto input = pc.dos.file_info("INPUT.LST");
  ASSERT_TRUE(input);
  for (const char* name : {"SAME.REF", "LOCKED.REF", "LINK.REF", "DIR.REF"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(pc.dos.create_whole(name, pc::Replacing::Allowed, std::span(&input.value, 1)).error,
              pc::dos_error::AccessDenied);
  }
  EXPECT_EQ(dir.read("INPUT.LST"), "input");
  EXPECT_TRUE(fs::is_symlink(dir / "LINK.REF"));
  EXPECT_EQ(dir.names().size(), 5u);
}

// A temporary that no process holds locked is the leftover of a killed writer: the next create
// of a matching name removes it. One that is being written, and other dot names, stay.
TEST_F(WholeFilesTest, LeftoversOfKilledWritersGoWithTheNextCreate) {
  dir.write(".DD7.REF.Ab12Cd.tmp", "left by a kill");
  dir.write(".dd3.ref.xyzXYZ.tmp", "left by a kill");
  dir.write(".notes.txt.Ab12Cd.tmp", "another program's");
  dir.write(".DD7.REF.tmp", "no temporary name");
  pc::KeyScript keys;
  pc::Pc other{keys, {.current_directory = dir.str()}};
  const auto writing = other.dos.create_whole("DD8.REF", pc::Replacing::Refused);
  ASSERT_TRUE(writing);
  const auto handle = pc.dos.create_whole("DD1.REF", pc::Replacing::Refused, {}, "DD*.REF");
  ASSERT_TRUE(handle);
  std::vector<std::string> names = dir.names();
  std::erase_if(names, [](const std::string& name) {
    return name.starts_with(".DD8.REF.") || name.starts_with(".DD1.REF.");
  });
  EXPECT_EQ(names, (std::vector<std::string>{".DD7.REF.tmp", ".notes.txt.Ab12Cd.tmp"}));
  EXPECT_EQ(dir.names().size(), 4u);
  EXPECT_TRUE(pc.dos.commit(handle.value));
  EXPECT_TRUE(pc.dos.close(handle.value));
  EXPECT_TRUE(other.dos.commit(writing.value));
  EXPECT_TRUE(other.dos.close(writing.value));
  EXPECT_TRUE(dir.exists("DD1.REF"));
  EXPECT_TRUE(dir.exists("DD8.REF"));
}

// A whole file's bytes go to the host behind the program, in large writes: what each later
// call on the file sees is every byte written before it, in order. Its size; a short write
// (half of its bytes go behind all those before); its time, which no write changes after it
// was set; its room on the disk.
TEST_F(WholeFilesTest, ALargeFileWrittenBehindIsWrittenInOrder) {
  const auto handle = pc.dos.create_whole("DD1.REF", pc::Replacing::Allowed);
  ASSERT_TRUE(handle);
  std::string expected;
  std::vector<std::uint8_t> piece(64000);
  for (int n = 0; n < 40; ++n) {  // 2.5 MB: many writes to the host
    for (std::size_t at = 0; at < piece.size(); ++at) {
      piece[at] = static_cast<std::uint8_t>('a' + (n + at / 1000) % 26);
    }
    const bool half = n == 25;
    if (half) pc.dos.faults().fail(pc::DosCall::Write);
    const auto put = pc.dos.write(handle.value, piece);
    ASSERT_TRUE(put);
    EXPECT_EQ(put.value, half ? piece.size() / 2 : piece.size());
    expected.append(piece.begin(), piece.begin() + put.value);
    if (n == 12) {
      const auto info = pc.dos.file_info(handle.value);
      ASSERT_TRUE(info);
      EXPECT_EQ(info.value.size, expected.size());
    }
  }
  const pc::DosStamp stamp = pc::make_stamp(1998, 11, 2, 12, 40, 6);
  EXPECT_TRUE(pc.dos.set_stamp(handle.value, stamp));
  EXPECT_TRUE(pc.dos.commit(handle.value));
  EXPECT_TRUE(pc.dos.close(handle.value));
  EXPECT_TRUE(dir.read("DD1.REF") == expected);
  struct stat info {};
  ASSERT_EQ(::stat((dir / "DD1.REF").c_str(), &info), 0);
  EXPECT_EQ(info.st_mtime, pc::time_from_stamp(stamp));
  // The room taken on the disk ahead of the writes, megabytes beyond the end, was given back.
  EXPECT_LT(info.st_blocks * 512, info.st_size + (1 << 20));
}

// A disk that fills while a whole file is written behind: a later write is short, and so is
// every one after it; the commit fails as the write did, and what stood under the name stays.
TEST(WholeFilesOnAFullDisk, AFailedWriteBehindFailsTheFile) {
  const test::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  disk.write("DD1.REF", "older");
  pc::KeyScript script;
  pc::Pc pc{script, {.current_directory = disk.str()}};
  const auto handle = pc.dos.create_whole("DD1.REF", pc::Replacing::Allowed);
  ASSERT_TRUE(handle);
  const std::vector<std::uint8_t> piece(64000, 'x');
  std::vector<std::size_t> counts;
  // 2.5 MB: more than the disk holds and all that can be under way behind the writes.
  for (int n = 0; n < 40; ++n) {
    const auto put = pc.dos.write(handle.value, piece);
    ASSERT_TRUE(put);
    counts.push_back(put.value);
  }
  const auto first_short = std::ranges::find_if(counts, [](std::size_t c) { return c < 64000; });
  ASSERT_NE(first_short, counts.end());
  EXPECT_TRUE(std::all_of(first_short, counts.end(), [](std::size_t c) { return c == 0; }));
  const auto expect_failed_write = [&] {
    ASSERT_TRUE(pc.dos.last_failure());
    EXPECT_EQ(pc.dos.last_failure()->call, pc::DosCall::Write);
    EXPECT_EQ(pc.dos.last_failure()->name, "DD1.REF");
    EXPECT_EQ(pc.dos.last_failure()->host_error, ENOSPC);
  };
  expect_failed_write();
  EXPECT_FALSE(pc.dos.commit(handle.value));
  expect_failed_write();
  EXPECT_TRUE(pc.dos.close(handle.value));  // not committed: given up
  EXPECT_EQ(disk.read("DD1.REF"), "older");
  EXPECT_EQ(disk.names(), std::vector<std::string>{"DD1.REF"});
}

// An output that its caller takes only once committed, handed to the program already open: its
// bytes are written behind too, in order, and a disk that fills fails it the same way.
TEST(AttachedOutputs, SeenWhenCommittedAreWrittenBehind) {
  const test::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
  for (const int pieces : {10, 40}) {  // 640 KB fits, 2.5 MB does not
    SCOPED_TRACE(pieces);
    pc::KeyScript script;
    pc::Pc pc{script, {.current_directory = disk.str()}};
    const int fd = ::open((disk / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    pc.dos.attach("REPORT", fd, disk.str(), pc::Dos::Seen::WhenCommitted);
    const auto handle = pc.dos.create("REPORT");
    ASSERT_TRUE(handle);
    std::string expected;
    std::vector<std::uint8_t> piece(64000);
    bool short_count = false;
    for (int n = 0; n < pieces; ++n) {
      std::fill(piece.begin(), piece.end(), static_cast<std::uint8_t>('a' + n % 26));
      const auto put = pc.dos.write(handle.value, piece);
      ASSERT_TRUE(put);
      short_count = short_count || put.value < piece.size();
      expected.append(piece.begin(), piece.begin() + put.value);
    }
    if (pieces == 10) {
      EXPECT_FALSE(short_count);
      EXPECT_TRUE(pc.dos.commit(handle.value));
      EXPECT_TRUE(pc.dos.close(handle.value));
      EXPECT_TRUE(disk.read("out.txt") == expected);
    } else {
      EXPECT_TRUE(short_count);
      EXPECT_FALSE(pc.dos.commit(handle.value));
      ASSERT_TRUE(pc.dos.last_failure());
      EXPECT_EQ(pc.dos.last_failure()->call, pc::DosCall::Write);
      EXPECT_EQ(pc.dos.last_failure()->host_error, ENOSPC);
    }
    fs::remove(disk / "out.txt");
  }
}

}  // namespace
