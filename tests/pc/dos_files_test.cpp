/*
 * Drives the DOS file calls of a pc::Pc against a real temporary directory and checks both sides:
 * the result or error code the DOS program gets, and what then stands on the host. The fixture
 * makes the directory first and hands its path to the machine as the current directory, so bare
 * names in the calls and in the directory helper mean the same place. Names go in with DOS
 * spelling, in either case and with either separator, while the host checks use the exact
 * spelling. Fault injection and attached descriptors bring in failures and files that a plain
 * directory cannot show.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/key_script.h"
#include "pc/pc.h"
#include "support/finish_within.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A view of the caller's characters, not a copy: the text must outlive the call it is passed to.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The order of the members matters: pc is built from script and dir, and destruction runs
// backwards, so the directory is still there while the machine goes away.
struct DosFilesTest : ::testing::Test {
  test::TempDir dir;
  pc::KeyScript script;
  pc::Pc pc{script, {.current_directory = dir.str()}};

  // Reads in pieces of 7 until a short count marks the end. A file whose length is a multiple of 7
  // needs one more read that returns 0: 14 bytes come as 7, 7, 0.
  std::string read_all(std::string_view name) {
    auto handle = pc.dos.open(name);
    EXPECT_TRUE(handle) << name;
    std::string text;
    std::array<std::uint8_t, 7> piece{};
    for (;;) {
      auto got = pc.dos.read(handle.value, piece);
      EXPECT_TRUE(got);
      text.append(piece.begin(), piece.begin() + got.value);
      if (got.value < piece.size()) break;
    }
    EXPECT_TRUE(pc.dos.close(handle.value));
    return text;
  }
};

TEST_F(DosFilesTest, CreateWriteCloseThenReadBackInPieces) {
  auto handle = pc.dos.create("NEW.TXT");
  ASSERT_TRUE(handle);
  // DOS keeps handles 0 to 4 for the standard devices, so a program's own files start at 5.
  EXPECT_GE(handle.value, 5);
  auto put = pc.dos.write(handle.value, bytes_of("fourteen bytes"));
  ASSERT_TRUE(put);
  EXPECT_EQ(put.value, 14);
  EXPECT_TRUE(pc.dos.commit(handle.value));
  EXPECT_TRUE(pc.dos.close(handle.value));
  EXPECT_FALSE(pc.dos.close(handle.value));  // a closed handle is invalid
  // The file was created in capitals and is found in small letters; the next check shows that the
  // host name kept the spelling given to create.
  EXPECT_EQ(read_all("new.txt"), "fourteen bytes");
  EXPECT_TRUE(dir.exists("NEW.TXT"));
}

TEST_F(DosFilesTest, CreateTruncatesAnExistingFile) {
  dir.write("OLD.REF", "a longer content");
  auto handle = pc.dos.create("old.ref");
  ASSERT_TRUE(handle);
  pc.dos.write(handle.value, bytes_of("new"));
  pc.dos.close(handle.value);
  EXPECT_EQ(dir.read("OLD.REF"), "new");
  // Create has to find the existing file under its other spelling and empty that one. A second
  // file in small letters would leave the old content behind.
  EXPECT_FALSE(dir.exists("old.ref"));
}

// With one spelling on the disk, any case finds it. Once both stand side by side, the exact
// spelling decides, so each name reads its own content.
TEST_F(DosFilesTest, NamesMatchCaseInsensitivelyPreferringTheExactSpelling) {
  dir.write("dd1.ref", "lower");
  EXPECT_EQ(read_all("DD1.REF"), "lower");
  dir.write("DD1.REF", "upper");
  EXPECT_EQ(read_all("DD1.REF"), "upper");
  EXPECT_EQ(read_all("dd1.ref"), "lower");
  fs::create_directory(dir / "Data");
  dir.write("Data/Inner.Txt", "inner");
  // The folder part of a path is matched without regard to case too, not just the last name.
  EXPECT_EQ(read_all("DATA\\INNER.TXT"), "inner");
}

TEST_F(DosFilesTest, PathsWithDriveBothSeparatorsAndDotDot) {
  fs::create_directories(dir / "sub" / "deep");
  dir.write("top.txt", "top");
  // A second machine two levels down, so that "..\\.." leads back to the folder with top.txt.
  const pc::PcSettings inner{.current_directory = (dir / "sub" / "deep").string()};
  pc::Pc deep{script, inner};
  // The host path already starts with a slash, so putting "C:" before it gives a full DOS path.
  // The last name in the list has no separator after the colon and therefore counts from the
  // current directory.
  std::string absolute = "C:" + dir.str() + "/top.txt";
  for (char& c : absolute) c = c == '/' ? '\\' : c;
  for (std::string name : {std::string("..\\..\\TOP.TXT"), std::string("../../top.txt"), absolute,
                           std::string("C:..\\..\\top.txt")}) {
    auto handle = deep.dos.open(name);
    EXPECT_TRUE(handle) << name;
    if (handle) deep.dos.close(handle.value);
  }
  // A wrong drive or a missing folder is "path not found"; "file not found" is left for a missing
  // name in a folder that exists.
  EXPECT_EQ(deep.dos.open("D:\\top.txt").error, pc::dos_error::PathNotFound);
  EXPECT_EQ(deep.dos.create("..\\missing\\x.txt").error, pc::dos_error::PathNotFound);
  EXPECT_EQ(deep.dos.open("nothing.txt").error, pc::dos_error::FileNotFound);
}

TEST_F(DosFilesTest, CurrentDirectoryIsTheHostPathWithBackslashes) {
  // The leading slash is dropped because DOS reports the current directory without drive or root
  // backslash: /tmp/x becomes tmp\x.
  std::string expected = dir.str().substr(1);
  for (char& c : expected) c = c == '/' ? '\\' : c;
  EXPECT_EQ(pc.dos.current_directory(), expected);
  // Drives count from 0 for A, so 2 is C.
  EXPECT_EQ(pc.dos.current_drive(), 2);
}

TEST_F(DosFilesTest, FileInfoIsTheSameForEveryNameOfAFile) {
  // Both files have the same size and content, so that only their identity can tell them apart in
  // the same_file check below.
  dir.write("DD1.REF", "12345");
  dir.write("DD2.REF", "12345");
  fs::create_hard_link(dir / "DD1.REF", dir / "HARD.REF");
  fs::create_symlink("DD1.REF", dir / "SOFT.REF");
  const auto plain = pc.dos.file_info("DD1.REF");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain.value.size, 5u);
  // Leaves the directory and comes back in by its own name, a different path to the same file.
  const std::string via_parent = "..\\" + dir.path().filename().string() + "\\dd1.ref";
  for (const std::string& name : {via_parent, std::string("HARD.REF"), std::string("soft.ref")}) {
    const auto other = pc.dos.file_info(name);
    ASSERT_TRUE(other) << name;
    EXPECT_EQ(other.value, plain.value) << name;
  }
  EXPECT_FALSE(pc.dos.file_info("DD2.REF").value.same_file(plain.value));
  const auto handle = pc.dos.open("SOFT.REF");
  ASSERT_TRUE(handle);
  // Info by handle must equal info by name, even when the handle was opened through a link.
  EXPECT_EQ(pc.dos.file_info(handle.value).value, plain.value);
  pc.dos.close(handle.value);
  EXPECT_FALSE(pc.dos.file_info(handle.value));
  EXPECT_EQ(pc.dos.file_info("DD3.REF").error, pc::dos_error::FileNotFound);
  EXPECT_FALSE(pc.dos.file_info("E:\\DD1.REF"));
}

// What DOS makes of each kind of host entry under a name. Only regular files are files, a
// write never goes through a link, and nothing blocks.
TEST_F(DosFilesTest, HostEntriesUnderAName) {
  // A result that succeeded carries error 0, so one comparison per call covers success and refusal
  // alike.
  constexpr std::uint16_t Ok = 0;
  constexpr std::uint16_t NotFound = pc::dos_error::FileNotFound;
  constexpr std::uint16_t Denied = pc::dos_error::AccessDenied;
  // The four numbers are the error codes expected from each call; open asks for reading.
  struct Row {
    const char* what;
    std::function<void(const test::TempDir&)> make;  // makes X.DAT, beside TARGET.DAT
    std::uint16_t open, open_to_write, create, remove;
    bool found;  // by find-first
  };
  const auto target = [](const test::TempDir& d) { d.write("TARGET.DAT", "target"); };
  // A link to a regular file can be read and deleted, but not opened for writing or created over.
  // Where the name leads to no regular file, open says "not found" while create says "denied",
  // since the name is taken.
  const std::vector<Row> rows{
      {"regular file", [](const test::TempDir& d) { d.write("X.DAT", "before"); }, Ok, Ok, Ok, Ok,
       true},
      {"read-only file",
       [](const test::TempDir& d) {
         d.write("X.DAT", "before");
         fs::permissions(d / "X.DAT", fs::perms::owner_read | fs::perms::group_read);
       },
       Ok, Denied, Denied, Denied, true},
      {"link to a regular file",
       [&](const test::TempDir& d) {
         target(d);
         fs::create_symlink("TARGET.DAT", d / "X.DAT");
       },
       Ok, Denied, Denied, Ok, true},
      {"hard link",
       [&](const test::TempDir& d) {
         target(d);
         fs::create_hard_link(d / "TARGET.DAT", d / "X.DAT");
       },
       Ok, Ok, Ok, Ok, true},
      {"link to /dev/null",
       [](const test::TempDir& d) { fs::create_symlink("/dev/null", d / "X.DAT"); }, NotFound,
       NotFound, Denied, NotFound, false},
      {"link to nothing",
       [](const test::TempDir& d) { fs::create_symlink("GONE.DAT", d / "X.DAT"); }, NotFound,
       NotFound, Denied, NotFound, false},
      {"FIFO", [](const test::TempDir& d) { ASSERT_EQ(::mkfifo((d / "X.DAT").c_str(), 0644), 0); },
       NotFound, NotFound, Denied, NotFound, false},
      {"directory", [](const test::TempDir& d) { fs::create_directory(d / "X.DAT"); }, NotFound,
       NotFound, Denied, Denied, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    test::TempDir d;
    pc::Pc host{script, {.current_directory = d.str()}};
    row.make(d);
    // symlink_status looks at the entry itself, so a link counts as a link here even when it leads
    // to a regular file.
    const auto kind = fs::symlink_status(d / "X.DAT").type();
    const bool regular = kind == fs::file_type::regular;
    const std::string before = regular ? d.read("X.DAT") : "";
    const bool linked = regular && d.exists("TARGET.DAT");  // the hard link's other name
    // Opening a FIFO with nobody at the other end can wait forever, so the calls run under a time
    // limit. Create comes last because it empties the file the earlier calls need.
    test::finish_within(30, row.what, [&] {
      const auto opened = host.dos.open("X.DAT");
      EXPECT_EQ(opened.error, row.open);
      if (opened) host.dos.close(opened.value);
      // Access mode 1 is DOS's open for writing only.
      const auto writing = host.dos.open("X.DAT", 1);
      EXPECT_EQ(writing.error, row.open_to_write);
      if (writing) host.dos.close(writing.value);
      EXPECT_EQ(host.dos.find_first("X.DAT", 0).ok(), row.found);
      const auto created = host.dos.create("X.DAT");
      EXPECT_EQ(created.error, row.create);
      if (created) host.dos.close(created.value);
    });
    // A refused create changes nothing, and what a link points to is never written.
    EXPECT_EQ(fs::symlink_status(d / "X.DAT").type(), kind);
    if (regular) {
      EXPECT_EQ(d.read("X.DAT"), row.create == Ok ? "" : before);
    }
    if (d.exists("TARGET.DAT")) {
      // Create empties the file in place, so under a hard link the other name reads empty as well;
      // behind a symbolic link "target" must survive.
      EXPECT_EQ(d.read("TARGET.DAT"), linked ? "" : "target");
    }
    // A create that followed the link to nothing would have made this file.
    EXPECT_FALSE(d.exists("GONE.DAT"));
    // Delete takes the name, never what a link points to.
    EXPECT_EQ(host.dos.remove("X.DAT").error, row.remove);
    // Asks about the entry itself; a plain exists would follow the link and call a dangling one
    // absent.
    EXPECT_EQ(fs::exists(fs::symlink_status(d / "X.DAT")), row.remove != Ok);
    if (!linked && d.exists("TARGET.DAT")) {
      EXPECT_EQ(d.read("TARGET.DAT"), "target");
    }
  }
}

TEST_F(DosFilesTest, CreateRefusesAFileItMustNotBeAndLeavesItWhole) {
  dir.write("IN.LST", "the input");
  fs::create_hard_link(dir / "IN.LST", dir / "OUT.REF");
  dir.write("OTHER.REF", "other");
  const auto input = pc.dos.open("IN.LST");
  ASSERT_TRUE(input);
  // The list names files by identity, not by path, which is how OUT.REF is recognised as the open
  // input although its name differs.
  const std::array inputs{pc.dos.file_info(input.value).value};
  EXPECT_EQ(pc.dos.create("OUT.REF", pc::attribute::Archive, inputs).error,
            pc::dos_error::AccessDenied);
  EXPECT_EQ(dir.read("IN.LST"), "the input");
  // A list that does not match changes nothing: an existing file is emptied as usual, and a new
  // name is simply created.
  const auto other = pc.dos.create("OTHER.REF", pc::attribute::Archive, inputs);
  ASSERT_TRUE(other);
  pc.dos.close(other.value);
  EXPECT_EQ(dir.read("OTHER.REF"), "");
  const auto fresh = pc.dos.create("NEW.REF", pc::attribute::Archive, inputs);
  ASSERT_TRUE(fresh);
  pc.dos.close(fresh.value);
  pc.dos.close(input.value);
}

TEST_F(DosFilesTest, RenameRefusesAnExistingNameAndDeleteRefusesReadOnly) {
  dir.write("COMMAND.COM", "com");
  dir.write("COMMAND.BAK", "bak");
  // The host's own rename would silently replace the target; the DOS call must refuse, and must
  // notice the existing name in another case.
  EXPECT_FALSE(pc.dos.rename("COMMAND.COM", "command.bak"));
  EXPECT_EQ(dir.read("COMMAND.BAK"), "bak");
  EXPECT_TRUE(pc.dos.remove("COMMAND.BAK"));
  EXPECT_TRUE(pc.dos.rename("COMMAND.COM", "COMMAND.BAK"));
  EXPECT_EQ(dir.read("COMMAND.BAK"), "com");
  EXPECT_FALSE(dir.exists("COMMAND.COM"));
  EXPECT_EQ(pc.dos.remove("COMMAND.COM").error, pc::dos_error::FileNotFound);
  fs::permissions(dir / "COMMAND.BAK", fs::perms::owner_read);
  EXPECT_EQ(pc.dos.remove("COMMAND.BAK").error, pc::dos_error::AccessDenied);
  EXPECT_TRUE(dir.exists("COMMAND.BAK"));
}

TEST_F(DosFilesTest, StampsRoundTripThroughTheFile) {
  dir.write("A.LST", "x");
  // The seconds are even on purpose: DOS stores them in steps of two, so 28 is kept as 14 and an
  // odd second could not come back unchanged.
  const pc::DosStamp stamp = pc::make_stamp(1998, 3, 15, 14, 30, 28);
  auto handle = pc.dos.open("A.LST");
  ASSERT_TRUE(pc.dos.set_stamp(handle.value, stamp));
  auto got = pc.dos.get_stamp(handle.value);
  ASSERT_TRUE(got);
  EXPECT_EQ(got.value, stamp);
  // Year since 1980 from bit 9, month from bit 5, day below: 18, 3 and 15 give 9216 + 96 + 15 =
  // 9327.
  EXPECT_EQ(got.value.date, ((1998 - 1980) << 9) | (3 << 5) | 15);
  EXPECT_EQ(got.value.time, (14 << 11) | (30 << 5) | 14);
  pc.dos.close(handle.value);
}

// The year has seven bits, 0 to 127, which is 1980 to 2107. Times outside stick to the nearer end
// instead of wrapping round.
TEST(DosStampTest, YearsOutsideTheDosRangeAreClamped) {
  EXPECT_EQ(pc::stamp_from_time(0).date >> 9, 0);                        // 1970
  EXPECT_EQ(pc::stamp_from_time(5'000'000'000).date >> 9, 2107 - 1980);  // 2128
}

TEST_F(DosFilesTest, InjectedFaultsFailTheNthCall) {
  dir.write("IN.LST", std::string(100, 'x'));
  auto in = pc.dos.open("IN.LST");
  std::array<std::uint8_t, 10> buffer{};
  // Counts from the moment it is set: the first read passes, the second fails, and the third
  // passes again because the fault is used up. Without a number the next call fails.
  pc.dos.faults().fail(pc::DosCall::Read, 2);
  EXPECT_TRUE(pc.dos.read(in.value, buffer));
  EXPECT_FALSE(pc.dos.read(in.value, buffer));
  EXPECT_TRUE(pc.dos.read(in.value, buffer));

  auto out = pc.dos.create("OUT.REF");
  pc.dos.faults().fail(pc::DosCall::Write);
  auto put = pc.dos.write(out.value, bytes_of("0123456789"));
  ASSERT_TRUE(put);
  EXPECT_EQ(put.value, 5);  // a full disk: a short count
  pc.dos.faults().fail(pc::DosCall::Close);
  EXPECT_FALSE(pc.dos.close(out.value));
  EXPECT_EQ(dir.read("OUT.REF"), "01234");
  EXPECT_FALSE(pc.dos.close(out.value));  // it was closed all the same

  pc.dos.faults().fail(pc::DosCall::Rename);
  EXPECT_FALSE(pc.dos.rename("OUT.REF", "X.REF"));
  pc.dos.faults().fail(pc::DosCall::Delete);
  EXPECT_FALSE(pc.dos.remove("OUT.REF"));
  pc.dos.faults().fail(pc::DosCall::Create);
  EXPECT_FALSE(pc.dos.create("Y.REF"));
  pc.dos.faults().fail(pc::DosCall::Open);
  EXPECT_FALSE(pc.dos.open("OUT.REF"));
  // A failed rename, delete or create must leave the directory as it was.
  EXPECT_TRUE(dir.exists("OUT.REF"));
  EXPECT_FALSE(dir.exists("Y.REF"));
  // The read that was made to fail is counted too.
  EXPECT_EQ(pc.dos.faults().count(pc::DosCall::Read), 3u);
}

// A name bound to a host file the program was handed: found before any file of its name, all
// its handles at one position, never emptied, deleted or renamed.
TEST_F(DosFilesTest, AnAttachedNameStandsForItsHostFile) {
  test::TempDir elsewhere;
  elsewhere.write("snapshot", "0123456789");
  dir.write("older", "the file of the same name");
  // The machine gets an open descriptor, not a path, so the file may lie outside its current
  // directory.
  pc.dos.attach("OLDER", ::open((elsewhere / "snapshot").c_str(), O_RDONLY));
  std::array<int, 2> pipe_ends{};
  ASSERT_EQ(::pipe(pipe_ends.data()), 0);
  pc.dos.attach("REPORT", pipe_ends[1]);

  const auto first = pc.dos.open("older");
  const auto second = pc.dos.open("Older");
  ASSERT_TRUE(first && second);
  std::array<std::uint8_t, 4> piece{};
  EXPECT_EQ(pc.dos.read(first.value, piece).value, 4);
  EXPECT_EQ(pc.dos.read(second.value, piece).value, 4);
  // The second handle goes on where the first stopped: 0123 went to the first read, 4567 to this
  // one.
  EXPECT_EQ(std::string(piece.begin(), piece.end()), "4567");
  const auto older = pc.dos.file_info("OLDER");
  ASSERT_TRUE(older);
  EXPECT_TRUE(older.value.same_file(pc.dos.file_info(first.value).value));
  EXPECT_FALSE(pc.dos.create("OLDER", pc::attribute::Archive, std::span(&older.value, 1)));
  EXPECT_FALSE(pc.dos.remove("OLDER"));
  EXPECT_FALSE(pc.dos.rename("OLDER", "NEWER"));
  EXPECT_EQ(elsewhere.read("snapshot"), "0123456789");
  EXPECT_EQ(dir.read("older"), "the file of the same name");

  // A pipe has no folder to flush: commit succeeds.
  const auto report = pc.dos.create("REPORT");
  ASSERT_TRUE(report);
  EXPECT_EQ(pc.dos.write(report.value, bytes_of("title\r\n")).value, 7);
  EXPECT_TRUE(pc.dos.commit(report.value));
  EXPECT_TRUE(pc.dos.close(report.value));
  std::array<char, 16> got{};
  EXPECT_EQ(::read(pipe_ends[0], got.data(), got.size()), 7);
  ::close(pipe_ends[0]);
}

// The extended error: the last call that failed, with the name and the host's reason.
TEST_F(DosFilesTest, TheLastFailureNamesItsCallAndFile) {
  EXPECT_FALSE(pc.dos.last_failure());
  EXPECT_FALSE(pc.dos.open("NOSUCH.TXT"));
  // Compares the whole record. Its assertion leaves just the lambda, not the test around it.
  const auto expect_last = [&](pc::DosCall call, std::string_view name, std::uint16_t error,
                               int host_error) {
    const auto& last = pc.dos.last_failure();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->call, call);
    EXPECT_EQ(last->name, name);
    EXPECT_EQ(last->error, error);
    EXPECT_EQ(last->host_error, host_error);
  };
  expect_last(pc::DosCall::Open, "NOSUCH.TXT", pc::dos_error::FileNotFound, 0);

  dir.write("IN.LST", "lines");
  const auto in = pc.dos.open("in.lst");
  std::array<std::uint8_t, 10> buffer{};
  // The open that succeeded in between does not clear the record; it stays until another call
  // fails.
  expect_last(pc::DosCall::Open, "NOSUCH.TXT", pc::dos_error::FileNotFound, 0);
  pc.dos.faults().fail(pc::DosCall::Read);
  EXPECT_FALSE(pc.dos.read(in.value, buffer));
  // The name is the one the program used to open the handle, not the host's spelling IN.LST.
  expect_last(pc::DosCall::Read, "in.lst", pc::dos_error::ReadFault, EIO);

  const auto out = pc.dos.create("OUT.REF");
  pc.dos.faults().fail(pc::DosCall::Write);
  EXPECT_EQ(pc.dos.write(out.value, bytes_of("0123456789")).value, 5);
  // The short write returned success with 5 bytes, yet it is recorded as a failure, which is how a
  // full disk can be told from other causes.
  expect_last(pc::DosCall::Write, "OUT.REF", pc::dos_error::WriteFault, ENOSPC);
  pc.dos.faults().fail(pc::DosCall::Commit);
  EXPECT_FALSE(pc.dos.commit(out.value));
  expect_last(pc::DosCall::Commit, "OUT.REF", pc::dos_error::WriteFault, EIO);
  dir.write("RO.REF", "kept");
  fs::permissions(dir / "RO.REF", fs::perms::owner_read);
  EXPECT_FALSE(pc.dos.create("RO.REF"));
  // Host error 0 goes with a refusal that has no host reason to report, as with the missing file
  // above.
  expect_last(pc::DosCall::Create, "RO.REF", pc::dos_error::AccessDenied, 0);
}

TEST_F(DosFilesTest, TerminateEndsTheProgramWithItsCode) {
  // terminate does not return: it leaves by an exception that carries the exit code, so reaching
  // FAIL means it came back.
  try {
    pc.dos.terminate(3);
    FAIL();
  } catch (const pc::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 3);
  }
}

}  // namespace
