#include "listing/usual_lines.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data_area/file_state.h"
#include "listing/line_format.h"
#include "listing/line_reader.h"

namespace {

using listing::LineKind;

constexpr std::size_t BlockBytes = 65536;
constexpr std::size_t PieceBytes = 65000;

// Every shape of line a listing holds, the usual ones and the near misses the line reader must
// take (each ended with CR LF unless it says otherwise).
const std::vector<std::string> Shapes = {
    "Directory of C:\\DOS",
    " Volume in drive C is WORKDISK",
    "",
    ".              <DIR>       03-14-98   9:05a",
    "DOS            <DIR>       03-14-98   9:05a",
    "        2 file(s)         55,057 bytes",
    "Total files listed:",
    "EDIT     COM           413 05-31-94   6:22a",
    "CONFIG   SYS           412 11-02-98  12:40p",
    "CONFIG   SYS           412 11-02-98  12:40p with a long name.txt",
    "COMMAND  COM        54,645 05-31-94  6:22a",
    "COMMAND  COM        54,645 05-31-94 12:22a reference form, long name",
    "ANNUAL~1 DOC         1,024  07-04-98   3:15p Annual report.doc",
    "EDIT     COM           413 05-31-94    6:22a",
    "EDIT     COM           413 05-31-94   6-22a",
    "EDIT     COM           413 05-31-94   6:2",
    "EDIT     COM           413 05-31-94   6:",
    "EDIT     COM           413 05-31-94  12",
    "EDIT     COM           413 05-31-94",
    "EDIT     COM           413 05-31-9",
    "A",
    "AB",
    "EDIT  \r  COM           413 05-31-94   6:22a",
    std::string("EDIT  \0  COM           413 05-31-94   6:22a", 43),
    "EDIT     COM           413 05-31-94   6:22a\r",
    "EDIT     COM           413 05-31-94   6:22a ends with LF alone\n",
    "\x8e\x99"
    "TEXT  TXT           413 05-31-94   6:22a \x81"
    "ber",
};

// A file entry in the DIR layout whose whole line before its LF is `bytes` long.
std::string long_entry(std::size_t bytes) {
  std::string line = "LONG     TXT           413 05-31-94   6:22a ";
  line.resize(bytes - 1, 'x');
  return line + "\r";
}

// The piece: the shapes, and long lines about the reach, in turn from `first` on until the
// piece is full, the last line cut by its end. Each line ends with CR LF unless it holds its end.
std::string piece_of_shapes(std::size_t first) {
  std::vector<std::string> lines;
  for (const std::string& shape : Shapes) {
    lines.push_back(shape.ends_with('\n') ? shape : shape + "\r\n");
  }
  for (const std::size_t bytes : {200, 255, 256, 257, 298, 299, 300, 400}) {
    lines.push_back(long_entry(bytes) + "\n");
  }
  std::string piece;
  for (std::size_t n = first; piece.size() < PieceBytes; ++n) piece += lines[n % lines.size()];
  piece.resize(PieceBytes);
  return piece;
}

struct Piece {
  std::vector<std::uint8_t> block = std::vector<std::uint8_t>(BlockBytes, 0xEE);
  bytes::ByteMarks marks;
  explicit Piece(const std::string& bytes) {
    std::memcpy(block.data(), bytes.data(), bytes.size());
    marks.mark(std::span(block).first(bytes.size()));
  }
};

// What the line reader and classify_line make of the line at `file.pos`, as C appends it;
// false at the end of the piece.
bool read_one_line(const Piece& piece, data_area::ReadChannel& file, std::string& out) {
  std::array<std::uint8_t, data_area::LineBufferBytes> line{};
  std::uint16_t length = 0;
  const listing::detail::ChannelView channel{piece.block, piece.marks, file, length};
  if (!listing::detail::read_channel_line(line, true, channel, [] { FAIL() << "refill"; })) {
    return false;
  }
  if (listing::classify_line(line, length, true) == LineKind::Skip) return true;
  const auto* cr = static_cast<const std::uint8_t*>(
      std::memchr(line.data() + length, bytes::Cr, line.size() - length));
  out.append(reinterpret_cast<const char*>(line.data()), cr - line.data());
  out += "\r\n";
  return true;
}

// The whole piece as C makes it: lines taken where they stand, the rest by the reader; the output
// emptied whenever it holds `flush_at` bytes. Also gives how many lines the reader took.
std::string made_with_usual_lines(const Piece& piece, std::size_t flush_at, int& read_lines) {
  std::vector<std::uint8_t> out(flush_at + listing::UsualLineReach + listing::UsualLineSlack);
  data_area::ReadChannel file{.pos = 0, .end = PieceBytes, .last_fill = true};
  std::string made;
  std::size_t fill = 0;
  read_lines = 0;
  for (;;) {
    for (;;) {
      const auto taken = listing::copy_usual_lines(piece.block, piece.marks, file.pos, file.end,
                                                   out, fill, flush_at);
      file.pos = static_cast<std::uint16_t>(taken.at);
      fill = taken.fill;
      if (fill < flush_at) break;
      made.append(reinterpret_cast<const char*>(out.data()), fill);
      fill = 0;
    }
    made.append(reinterpret_cast<const char*>(out.data()), fill);
    fill = 0;
    if (!read_one_line(piece, file, made)) return made;
    ++read_lines;
  }
}

TEST(UsualLines, EveryShapeGivesWhatTheLineReaderGives) {
  for (std::size_t first = 0; first < Shapes.size() + 8; ++first) {
    const Piece piece(piece_of_shapes(first));
    std::string by_reader;
    data_area::ReadChannel file{.pos = 0, .end = PieceBytes, .last_fill = true};
    int lines = 0;
    while (read_one_line(piece, file, by_reader)) ++lines;
    for (const std::size_t flush_at : {std::size_t{64000}, std::size_t{700}, std::size_t{1}}) {
      int read_lines = 0;
      EXPECT_EQ(made_with_usual_lines(piece, flush_at, read_lines), by_reader)
          << "from shape " << first << ", flushed at " << flush_at;
      // The usual lines are taken where they stand: most lines, not a few.
      EXPECT_LT(read_lines, lines / 2);
    }
  }
}

TEST(UsualLines, StopsAtTheFirstLineItDoesNotTake) {
  struct Case {
    std::string bytes;
    std::size_t taken;  // the bytes of the lines taken
  };
  const std::string usual = "EDIT     COM           413 05-31-94   6:22a\r\n";
  const std::string header = "Directory of C:\\DOS\r\n";
  const Case cases[] = {
      {usual + header + usual, 2 * usual.size() + header.size()},
      {usual + "EDIT     COM           413 05-31-94    6:22a\r\n" + usual, usual.size()},
      {usual + "EDIT     COM  \r" + usual, usual.size()},
      {usual + long_entry(257) + "\n" + usual, usual.size()},
      {usual + long_entry(256) + "\n", usual.size() + 257},
      {usual + "EDIT     COM           413 05-31-94   6:22a", usual.size()},
  };
  for (const Case& c : cases) {
    const Piece piece(c.bytes);
    std::vector<std::uint8_t> out(1000);
    const auto taken =
        listing::copy_usual_lines(piece.block, piece.marks, 0, c.bytes.size(), out, 0, 500);
    EXPECT_EQ(taken.at, c.taken) << c.bytes;
  }
}

}  // namespace
