// Large files read ahead of the program: the same bytes as read(2) would give wherever the
// program reads, the position kept in the descriptor, a file that grows read to its new end,
// and a file cut short while it is read failing as a read error.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/key_script.h"
#include "pc/pc.h"
#include "pc/read_ahead.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t Piece = 65000;  // as the programs read

std::string patterned(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t at = 0; at < size; ++at) {
    text[at] = static_cast<char>('a' + (at * 7 + at / 4099) % 26);
  }
  return text;
}

struct ReadAheadTest : ::testing::Test {
  test::TempDir dir;
  pc::KeyScript script;
  pc::Pc pc{script, {.current_directory = dir.str()}};

  // The file `name` of the directory, handed to the program to be read ahead, and opened.
  pc::Handle opened_ahead(const std::string& name) {
    pc.dos.attach(name, ::open((dir / name).c_str(), O_RDONLY), {}, pc::Dos::Seen::AsWritten,
                  pc::Dos::Reading::Ahead);
    const auto handle = pc.dos.open(name);
    EXPECT_TRUE(handle) << name;
    return handle.value;
  }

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

TEST_F(ReadAheadTest, GivesTheFileWhereverItIsReadAndKeepsThePositionInTheDescriptor) {
  // Sizes read when asked, and those read ahead: at the least, a block beside it, and many.
  constexpr std::size_t Least = pc::ReadAhead::WorthBytes + 1;
  for (const std::size_t size : {std::size_t{1}, std::size_t{Piece}, Least - 1, Least,
                                 Least + pc::ReadAhead::BlockBytes, std::size_t{9 << 20} + 17}) {
    SCOPED_TRACE(size);
    const std::string text = patterned(size);
    const std::string name = "BIG" + std::to_string(size);
    dir.write(name, text);
    const pc::Handle handle = opened_ahead(name);
    EXPECT_TRUE(read_through(handle).text == text);
    EXPECT_EQ(pc.dos.seek(handle, 0, 1).value, size);
    // Back to places already passed, and on to one not yet read again.
    for (const std::size_t place : {size / 3, size / 7, size - size / 5}) {
      ASSERT_TRUE(pc.dos.seek(handle, static_cast<std::int64_t>(place)));
      std::vector<std::uint8_t> piece(60'000);
      const auto got = pc.dos.read(handle, piece);
      ASSERT_TRUE(got);
      EXPECT_TRUE(std::string(piece.begin(), piece.begin() + got.value) ==
                  text.substr(place, 60'000));
    }
    EXPECT_TRUE(pc.dos.close(handle));
  }
}

// Two files read by turns, as a comparison reads its two: each gets its own bytes.
TEST_F(ReadAheadTest, FilesReadByTurnsEachGiveTheirOwn) {
  const std::string older = patterned(5 << 20);
  const std::string newer = patterned((6 << 20) + 5).substr(7);
  dir.write("DD1.REF", older);
  dir.write("DD2.REF", newer);
  const pc::Handle one = opened_ahead("DD1.REF");
  const pc::Handle two = opened_ahead("DD2.REF");
  std::string read_one, read_two;
  std::vector<std::uint8_t> piece(30'000);
  for (bool more = true; more;) {
    more = false;
    for (auto [handle, text] : {std::pair{one, &read_one}, std::pair{two, &read_two}}) {
      const auto got = pc.dos.read(handle, piece);
      ASSERT_TRUE(got);
      text->append(piece.begin(), piece.begin() + got.value);
      more = more || got.value == piece.size();
    }
  }
  EXPECT_TRUE(read_one == older);
  EXPECT_TRUE(read_two == newer);
}

// Two handles of one attached descriptor share its position, as a shell's redirection would,
// the second opened after the first was read ahead.
TEST_F(ReadAheadTest, HandlesOfOneDescriptorShareItsPosition) {
  const std::string text = patterned(5 << 20);
  dir.write("snapshot", text);
  const pc::Handle first = opened_ahead("snapshot");
  const auto second = pc.dos.open("snapshot");
  ASSERT_TRUE(second);
  std::vector<std::uint8_t> piece(Piece);
  ASSERT_EQ(pc.dos.read(first, piece).value, Piece);
  ASSERT_EQ(pc.dos.read(second.value, piece).value, Piece);
  EXPECT_EQ(std::string(piece.begin(), piece.end()), text.substr(Piece, Piece));
}

TEST_F(ReadAheadTest, AFileThatGrowsIsReadToItsNewEnd) {
  const std::string text = patterned(5 << 20);
  dir.write("GROWS.LST", text);
  const pc::Handle handle = opened_ahead("GROWS.LST");
  const std::string more = patterned(100'000);
  const auto read = read_through(handle, [&](std::size_t at) {
    if (at == Piece) std::ofstream(dir / "GROWS.LST", std::ios::binary | std::ios::app) << more;
  });
  EXPECT_FALSE(read.failed);
  EXPECT_TRUE(read.text == text + more);
}

// Cut to nothing, inside a block read ahead, near its end and far behind the reading: a read
// fails with EIO every time.
TEST_F(ReadAheadTest, AFileCutShortWhileReadIsAReadError) {
  const std::size_t size = (6 << 20) + 1000;
  for (const std::size_t cut :
       {std::size_t{0}, std::size_t{200'000}, size - 500, std::size_t{(4 << 20) + 123}}) {
    SCOPED_TRACE(cut);
    const std::string name = "CUT" + std::to_string(cut);
    dir.write(name, patterned(size));
    const pc::Handle handle = opened_ahead(name);
    const auto read = read_through(handle, [&](std::size_t at) {
      if (at == Piece) fs::resize_file(dir / name, cut);
    });
    EXPECT_TRUE(read.failed);
    ASSERT_TRUE(pc.dos.last_failure());
    EXPECT_EQ(pc.dos.last_failure()->call, pc::DosCall::Read);
    EXPECT_EQ(pc.dos.last_failure()->host_error, EIO);
    EXPECT_TRUE(pc.dos.close(handle));
  }
}

}  // namespace
