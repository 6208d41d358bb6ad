#include "listing/line_format.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace listing {
namespace {

constexpr std::uint8_t Cr = 0x0D;
constexpr std::uint8_t Lf = 0x0A;
constexpr std::uint8_t Blank = 0x20;
// Columns 0 to 26 (key, size, blank) stay as the listing has them.
constexpr std::size_t DateColumn = 27;
// Sub-directory entries hold <DIR> somewhere in these columns.
constexpr std::size_t DirMarkFirst = 13;
constexpr std::size_t DirMarkLast = 18;

bool is_end_byte(std::uint8_t byte) {
  return byte == Cr || byte == 0 || byte == Lf;
}

}  // namespace

std::size_t line_length(std::span<const std::uint8_t> line) {
  // The last byte is kept for an end byte, so a text never runs to the buffer's end.
  const auto last = line.size() < LineBufferBytes ? line.end() : line.begin() + LineBufferBytes - 1;
  const auto end = std::find_if(line.begin(), last, is_end_byte);
  return static_cast<std::size_t>(end - line.begin());
}

LineKind classify_line(LineBuffer line, bool creating_reference) {
  const std::size_t length = line_length(line);
  // Column 1 only exists as a text byte on a line of two characters or more; the end byte
  // standing there is never 'i' or 'o'.
  if (line[1] == 'i') return LineKind::LocationHeader;
  const std::size_t mark_end = std::min(length, DirMarkLast + 1);
  for (std::size_t column = DirMarkFirst; column < mark_end; ++column) {
    if (line[column] == '<') return LineKind::Skip;
  }
  if (line[0] == Cr || line[0] == 0 || line[0] == Blank) return LineKind::Skip;
  if (line[1] == 'o') return LineKind::Skip;
  compact_entry(line, creating_reference);
  return LineKind::FileEntry;
}

void compact_entry(LineBuffer line, bool creating_reference) {
  const std::size_t length = line_length(line);
  const std::uint8_t terminator = creating_reference ? Cr : 0;
  if (length <= DateColumn) {
    // Nothing after the size column: the line keeps what it has.
    line[length] = terminator;
    return;
  }
  // The rewritten tail never outgrows the read tail by more than one pad blank, and the
  // buffer holds at most 298 text bytes, so 300 bytes of room always suffice.
  std::array<std::uint8_t, LineBufferBytes> tail;
  std::size_t out = 0;
  std::size_t at = DateColumn;
  while (at < length && line[at] == Blank) ++at;
  // The date token and the one blank behind it.
  while (at < length && line[at] != Blank) tail[out++] = line[at++];
  if (at < length) tail[out++] = line[at++];
  while (at < length && line[at] == Blank) ++at;
  // A one-digit hour stands one column to the right.
  if (at + 1 < length && line[at + 1] == ':') tail[out++] = Blank;
  const std::size_t rest = length - at;
  std::memcpy(tail.data() + out, line.data() + at, rest);
  out += rest;
  const std::size_t room = LineBufferBytes - 1 - DateColumn;
  out = std::min(out, room);
  std::memcpy(line.data() + DateColumn, tail.data(), out);
  line[DateColumn + out] = terminator;
}

}  // namespace listing
