#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "pc/key_script.h"
#include "pc/pc.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

struct DosFilesTest : ::testing::Test {
  test::TempDir dir;
  pc::KeyScript script;
  pc::Pc pc{script, {.current_directory = dir.str()}};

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
  EXPECT_GE(handle.value, 5);
  auto put = pc.dos.write(handle.value, bytes_of("fourteen bytes"));
  ASSERT_TRUE(put);
  EXPECT_EQ(put.value, 14);
  EXPECT_TRUE(pc.dos.commit(handle.value));
  EXPECT_TRUE(pc.dos.close(handle.value));
  EXPECT_FALSE(pc.dos.close(handle.value));  // a closed handle is invalid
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
  EXPECT_FALSE(dir.exists("old.ref"));
}

TEST_F(DosFilesTest, NamesMatchCaseInsensitivelyPreferringTheExactSpelling) {
  dir.write("dd1.ref", "lower");
  EXPECT_EQ(read_all("DD1.REF"), "lower");
  dir.write("DD1.REF", "upper");
  EXPECT_EQ(read_all("DD1.REF"), "upper");
  EXPECT_EQ(read_all("dd1.ref"), "lower");
  fs::create_directory(dir / "Data");
  dir.write("Data/Inner.Txt", "inner");
  EXPECT_EQ(read_all("DATA\\INNER.TXT"), "inner");
}

TEST_F(DosFilesTest, PathsWithDriveBothSeparatorsAndDotDot) {
  fs::create_directories(dir / "sub" / "deep");
  dir.write("top.txt", "top");
  const pc::PcSettings inner{.current_directory = (dir / "sub" / "deep").string()};
  pc::Pc deep{script, inner};
  std::string absolute = "C:" + dir.str() + "/top.txt";
  for (char& c : absolute) c = c == '/' ? '\\' : c;
  for (std::string name : {std::string("..\\..\\TOP.TXT"), std::string("../../top.txt"), absolute,
                           std::string("C:..\\..\\top.txt")}) {
    auto handle = deep.dos.open(name);
    EXPECT_TRUE(handle) << name;
    if (handle) deep.dos.close(handle.value);
  }
  EXPECT_EQ(deep.dos.open("D:\\top.txt").error, pc::dos_error::PathNotFound);
  EXPECT_EQ(deep.dos.create("..\\missing\\x.txt").error, pc::dos_error::PathNotFound);
  EXPECT_EQ(deep.dos.open("nothing.txt").error, pc::dos_error::FileNotFound);
}

TEST_F(DosFilesTest, CurrentDirectoryIsTheHostPathWithBackslashes) {
  std::string expected = dir.str().substr(1);
  for (char& c : expected) c = c == '/' ? '\\' : c;
  EXPECT_EQ(pc.dos.current_directory(), expected);
  EXPECT_EQ(pc.dos.current_drive(), 2);
}

TEST_F(DosFilesTest, TruenameIsTheSameForEveryNameOfAFile) {
  dir.write("DD1.REF", "x");
  const std::string via_parent = "..\\" + dir.path().filename().string() + "\\dd1.ref";
  const auto plain = pc.dos.truename("DD1.REF");
  ASSERT_TRUE(plain);
  EXPECT_EQ(pc.dos.truename(via_parent).value, plain.value);
  EXPECT_NE(pc.dos.truename("DD2.REF").value, plain.value);
  EXPECT_TRUE(plain.value.starts_with("C:\\"));
  EXPECT_FALSE(pc.dos.truename("E:\\DD1.REF"));
}

TEST_F(DosFilesTest, OpeningADirectoryFails) {
  fs::create_directory(dir / "folder");
  EXPECT_EQ(pc.dos.open("FOLDER").error, pc::dos_error::AccessDenied);
}

TEST_F(DosFilesTest, RenameRefusesAnExistingNameAndDeleteRefusesReadOnly) {
  dir.write("COMMAND.COM", "com");
  dir.write("COMMAND.BAK", "bak");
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
  const pc::DosStamp stamp = pc::make_stamp(1998, 3, 15, 14, 30, 28);
  auto handle = pc.dos.open("A.LST");
  ASSERT_TRUE(pc.dos.set_stamp(handle.value, stamp));
  auto got = pc.dos.get_stamp(handle.value);
  ASSERT_TRUE(got);
  EXPECT_EQ(got.value, stamp);
  EXPECT_EQ(got.value.date, ((1998 - 1980) << 9) | (3 << 5) | 15);
  EXPECT_EQ(got.value.time, (14 << 11) | (30 << 5) | 14);
  pc.dos.close(handle.value);
}

TEST(DosStampTest, YearsOutsideTheDosRangeAreClamped) {
  EXPECT_EQ(pc::stamp_from_time(0).date >> 9, 0);                        // 1970
  EXPECT_EQ(pc::stamp_from_time(5'000'000'000).date >> 9, 2107 - 1980);  // 2128
}

TEST_F(DosFilesTest, InjectedFaultsFailTheNthCall) {
  dir.write("IN.LST", std::string(100, 'x'));
  auto in = pc.dos.open("IN.LST");
  std::array<std::uint8_t, 10> buffer{};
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
  EXPECT_TRUE(dir.exists("OUT.REF"));
  EXPECT_FALSE(dir.exists("Y.REF"));
  EXPECT_EQ(pc.dos.faults().count(pc::DosCall::Read), 3u);
}

TEST_F(DosFilesTest, TerminateEndsTheProgramWithItsCode) {
  try {
    pc.dos.terminate(3);
    FAIL();
  } catch (const pc::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 3);
  }
}

}  // namespace
