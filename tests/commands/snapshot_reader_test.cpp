// Growth's reader of snapshot files: the items it gives for lines of every shape, whatever the
// size of the blocks it reads (a block of one byte puts a block's end inside every line), and
// the lines it passes over by their bytes; each read as it is asked for and ahead on a thread of
// its own.
#include "commands/snapshot_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using commands::ReadAhead;
using commands::SnapshotReader;
using Item = SnapshotReader::Item;

constexpr std::size_t Blocks[] = {1, 7, 64, 300, SnapshotReader::BlockBytes};
constexpr ReadAhead Reads[] = {ReadAhead::Off, ReadAhead::On};

struct Read {
  Item item;
  std::string text;
  std::string as_read;  // after a file line
  bool operator==(const Read&) const = default;
};

void PrintTo(const Read& r, std::ostream* os) {
  *os << static_cast<int>(r.item) << " [" << r.text << "] as read [" << r.as_read << "]";
}

std::string string_of(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
}

class Opened {
 public:
  explicit Opened(const std::string& bytes) {
    dir_.write("FILE", bytes);
    fd_ = ::open((dir_ / "FILE").c_str(), O_RDONLY | O_CLOEXEC);
  }
  ~Opened() { ::close(fd_); }
  int fd() const { return fd_; }
  std::string path() const { return (dir_ / "FILE").string(); }

 private:
  test::TempDir dir_;
  int fd_ = -1;
};

std::vector<Read> read_all(const std::string& bytes, std::size_t block, ReadAhead read) {
  const Opened file(bytes);
  SnapshotReader reader(file.fd(), block, read);
  std::vector<Read> items;
  for (Item item = reader.next(); item != Item::End; item = reader.next()) {
    items.push_back({item, string_of(reader.text()),
                     item == Item::File ? string_of(reader.as_read()) : std::string()});
  }
  return items;
}

const std::string Entry = "F0000001 DAT     1,311,528 07-23-98  6:06p";

TEST(SnapshotReader, LinesOfEveryShape) {
  const std::string long_name(400, 'x');
  const std::string longer_than_a_carry(600, 'y');
  const std::string line_cut = Entry + " " + std::string(400, 'z');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Read> items;
  };
  const std::vector<Case> cases = {
      {"CR LF, LF alone, and a header too short for a location",
       "Directory of C:\\A\r\n" + Entry + "\r\n" + Entry + "\nDirectory\r\n",
       {{Item::Location, "C:\\A", ""},
        {Item::File, Entry, Entry + "\r\n"},
        {Item::File, Entry, Entry + "\n"},
        {Item::Location, "", ""}}},
      {"skipped lines: blank, a blank first, <DIR>, a summary, a volume line",
       "\r\n Volume in drive C\r\nDOCS           <DIR>       01-15-24   9:30a\r\n"
       "       3 file(s)\r\nVolume Serial\r\n" +
           Entry + "\r\n",
       {{Item::File, Entry, Entry + "\r\n"}}},
      {"a listing's entry comes out compacted, as read beside it",
       "NOTES    TXT         1,843 03-02-24  10:12a\r\nA        B             1 03-02-24   "
       "9:12a\r\n",
       {{Item::File, "NOTES    TXT         1,843 03-02-24 10:12a",
         "NOTES    TXT         1,843 03-02-24  10:12a\r\n"},
        {Item::File, "A        B             1 03-02-24  9:12a",
         "A        B             1 03-02-24   9:12a\r\n"}}},
      {"a CR or a zero byte inside ends the text",
       Entry.substr(0, 30) + "\r" + Entry.substr(31) + "\r\n" + Entry.substr(0, 20) +
           std::string(1, '\0') + "X\n",
       {{Item::File, Entry.substr(0, 30), Entry.substr(0, 30) + "\r" + Entry.substr(31) + "\r\n"},
        {Item::File, Entry.substr(0, 20), Entry.substr(0, 20) + std::string(1, '\0') + "X\n"}}},
      {"a long line keeps the 298 bytes a reader takes; past a carry it is not held as read",
       Entry + " " + long_name + "\r\n" + Entry + " " + longer_than_a_carry + "\r\n" + Entry +
           "\r\n",
       {{Item::File, (Entry + " " + long_name).substr(0, 298), Entry + " " + long_name + "\r\n"},
        {Item::File, (Entry + " " + longer_than_a_carry).substr(0, 298), ""},
        {Item::File, Entry, Entry + "\r\n"}}},
      {"a last line without LF is no line",
       Entry + "\r\n" + Entry,
       {{Item::File, Entry, Entry + "\r\n"}}},
      {"a CR at column 297 of a long line",
       line_cut.substr(0, 297) + "\r" + line_cut.substr(298) + "\n",
       {{Item::File, line_cut.substr(0, 297),
         line_cut.substr(0, 297) + "\r" + line_cut.substr(298) + "\n"}}},
  };
  for (const Case& c : cases) {
    for (const std::size_t block : Blocks) {
      for (const ReadAhead read : Reads) {
        EXPECT_EQ(read_all(c.bytes, block, read), c.items)
            << c.what << ", blocks of " << block << ", ahead " << (read == ReadAhead::On);
      }
    }
  }
}

// A line longer than a block is read whole, whatever the block.
TEST(SnapshotReader, LineLongerThanABlock) {
  const std::string huge = Entry + " " + std::string(2 * SnapshotReader::BlockBytes, 'h');
  const std::vector<Read> expected = {{Item::File, huge.substr(0, 298), ""},
                                      {Item::File, Entry, Entry + "\r\n"}};
  for (const std::size_t block : Blocks) {
    for (const ReadAhead read : Reads) {
      // Ahead, a block of a few bytes is a handing over between threads for every few bytes.
      if (read == ReadAhead::On && block < 300) continue;
      EXPECT_EQ(read_all(huge + "\r\n" + Entry + "\r\n", block, read), expected) << block;
    }
  }
}

TEST(SnapshotReader, SkipSamePassesOverTheSameBytesOnly) {
  const std::string other = "F0000002 DAT             7 07-23-98  6:06p";
  for (const std::size_t block : Blocks) {
    const Opened file(Entry + "\r\n" + Entry + "\r\n" + Entry + "\n" + other + "\r\n" + Entry);
    SnapshotReader reader(file.fd(), block, ReadAhead::On);
    ASSERT_EQ(reader.next(), Item::File);
    const std::string first = string_of(reader.as_read());
    const auto line = std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
    EXPECT_TRUE(reader.skip_same(line)) << block;
    EXPECT_FALSE(reader.skip_same(line)) << "LF alone is another line; blocks of " << block;
    ASSERT_EQ(reader.next(), Item::File);
    EXPECT_EQ(string_of(reader.text()), Entry);
    EXPECT_FALSE(reader.skip_same(line));
    ASSERT_EQ(reader.next(), Item::File);
    EXPECT_EQ(string_of(reader.text()), other);
    EXPECT_FALSE(reader.skip_same(line)) << "the last line has no LF; blocks of " << block;
    EXPECT_EQ(reader.next(), Item::End);
  }
}

TEST(SnapshotReader, ReadErrorIsThrown) {
  const test::TempDir dir;
  const int directory = ::open(dir.str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (const ReadAhead read : Reads) {
    SnapshotReader reader(directory, SnapshotReader::BlockBytes, read);
    try {
      reader.next();
      ADD_FAILURE() << "no failure";
    } catch (const commands::ReadFailure& failure) {
      EXPECT_EQ(failure.error, EISDIR);
    }
    EXPECT_EQ(reader.next(), Item::End) << "nothing more is read after a failure";
  }
  ::close(directory);
}

// A file cut short while it is read (a log rotated by truncation, a snapshot being rewritten in
// place) ends before the size it had when it was opened: a read error, not a shorter snapshot.
TEST(SnapshotReader, FileCutShortWhileReadIsAReadError) {
  std::string bytes = "Directory of C:\\T\r\n";
  while (bytes.size() < 20000) bytes += Entry + "\r\n";
  for (const ReadAhead read : Reads) {
    const Opened file(bytes);
    SnapshotReader reader(file.fd(), 300, read);
    ASSERT_EQ(reader.next(), Item::Location);
    // At most the block in hand and the one read ahead are in: 600 bytes of the 20,000.
    ASSERT_EQ(::truncate(file.path().c_str(), 1000), 0);
    try {
      while (reader.next() != Item::End) {
      }
      ADD_FAILURE() << "the shorter file was read as a snapshot";
    } catch (const commands::ReadFailure& failure) {
      EXPECT_EQ(failure.error, EIO);
    }
  }
}

}  // namespace
