// Files read through their mapping: the same bytes as read(2) would give, the position kept in
// the descriptor, a file that grows read to its end, and a file cut short while it is read
// failing as a read error instead of ending the program.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/key_script.h"
#include "pc/mapped_file.h"
#include "pc/pc.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t Piece = 65000;  // as the programs read

std::string patterned(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t at = 0; at < size; ++at)
    text[at] = static_cast<char>('a' + (at * 7 + at / 4099) % 26);
  return text;
}

struct MappedReadsTest : ::testing::Test {
  test::TempDir dir;
  pc::KeyScript script;
  pc::Pc pc{script, {.current_directory = dir.str()}};

  // Reads the file in pieces until the end or a failure, calling `between` after each piece.
  struct Read {
    std::string text;
    bool failed = false;
  };
  Read read_through(pc::Handle handle, const std::function<void(std::size_t)>& between = {}) {
    Read read;
    std::vector<std::uint8_t> piece(Piece);
    for (;;) {
      const auto got = pc.dos.read(handle, piece);
      if (!got) {
        read.failed = true;
        return read;
      }
      read.text.append(piece.begin(), piece.begin() + got.value);
      if (got.value < piece.size()) return read;
      if (between) between(read.text.size());
    }
  }
};

TEST_F(MappedReadsTest, GiveTheFileAndKeepThePositionInTheDescriptor) {
  // Sizes around a page, and large ones, whose pages are let go behind the reader.
  for (const std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{Piece},
                                 std::size_t{1 << 20} + 1, std::size_t{3 << 20} + 17}) {
    SCOPED_TRACE(size);
    const std::string text = patterned(size);
    dir.write("BIG.REF", text);
    const auto handle = pc.dos.open("BIG.REF");
    ASSERT_TRUE(handle);
    EXPECT_TRUE(read_through(handle.value).text == text);
    EXPECT_EQ(pc.dos.seek(handle.value, 0, 1).value, size);
    // Back to a place already passed: the same bytes again.
    ASSERT_TRUE(pc.dos.seek(handle.value, static_cast<std::int64_t>(size / 3)));
    std::vector<std::uint8_t> piece(100);
    const auto got = pc.dos.read(handle.value, piece);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::string(piece.begin(), piece.begin() + got.value), text.substr(size / 3, 100));
    EXPECT_TRUE(pc.dos.close(handle.value));
  }
}

// Two handles of one attached descriptor share its position, as a shell's redirection would.
TEST_F(MappedReadsTest, HandlesOfOneDescriptorShareItsPosition) {
  const std::string text = patterned(1 << 20);
  dir.write("snapshot", text);
  pc.dos.attach("OLDER", ::open((dir / "snapshot").c_str(), O_RDONLY));
  const auto first = pc.dos.open("OLDER");
  const auto second = pc.dos.open("OLDER");
  ASSERT_TRUE(first && second);
  std::vector<std::uint8_t> piece(Piece);
  ASSERT_EQ(pc.dos.read(first.value, piece).value, Piece);
  ASSERT_EQ(pc.dos.read(second.value, piece).value, Piece);
  EXPECT_EQ(std::string(piece.begin(), piece.end()), text.substr(Piece, Piece));
}

TEST_F(MappedReadsTest, AFileThatGrowsIsReadToItsNewEnd) {
  const std::string text = patterned(1 << 20);
  dir.write("GROWS.LST", text);
  const auto handle = pc.dos.open("GROWS.LST");
  ASSERT_TRUE(handle);
  const std::string more = patterned(100'000);
  const auto read = read_through(handle.value, [&](std::size_t at) {
    if (at == Piece) std::ofstream(dir / "GROWS.LST", std::ios::binary | std::ios::app) << more;
  });
  EXPECT_FALSE(read.failed);
  EXPECT_TRUE(read.text == text + more);
}

// Cut where its pages are gone (a read there would raise SIGBUS), inside the page the mapping
// ends in, and inside a page in the middle: every time a read fails with EIO, and the program
// goes on.
TEST_F(MappedReadsTest, AFileCutShortWhileReadIsAReadError) {
  const std::size_t size = (3 << 20) + 1000;
  for (const std::size_t cut :
       {std::size_t{0}, std::size_t{200'000}, size - 500, std::size_t{(2 << 20) + 123}}) {
    SCOPED_TRACE(cut);
    dir.write("CUT.REF", patterned(size));
    const auto handle = pc.dos.open("CUT.REF");
    ASSERT_TRUE(handle);
    const auto read = read_through(handle.value, [&](std::size_t at) {
      if (at == Piece) fs::resize_file(dir / "CUT.REF", cut);
    });
    EXPECT_TRUE(read.failed);
    ASSERT_TRUE(pc.dos.last_failure());
    EXPECT_EQ(pc.dos.last_failure()->call, pc::DosCall::Read);
    EXPECT_EQ(pc.dos.last_failure()->host_error, EIO);
    EXPECT_TRUE(pc.dos.close(handle.value));
  }
}

// A bus error that no copy of a mapping caused still ends the program.
TEST(MappedReadsDeathTest, OtherBusErrorsStillEndTheProgram) {
  const test::TempDir dir;
  dir.write("a", std::string(8192, 'a'));
  dir.write("b", std::string(8192, 'b'));
  EXPECT_DEATH(
      {
        const int mapped_fd = ::open((dir / "a").c_str(), O_RDONLY);
        const auto mapped = pc::MappedFile::map(mapped_fd, 8192);  // the handler in place
        const int fd = ::open((dir / "b").c_str(), O_RDWR);
        auto* bytes =
            static_cast<volatile char*>(::mmap(nullptr, 8192, PROT_READ, MAP_SHARED, fd, 0));
        (void)::ftruncate(fd, 0);
        std::fprintf(stderr, "%c\n", bytes[4096]);
      },
      "");
}

}  // namespace
