#include "listing/line_format.h"

#include <algorithm>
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
// The longest text a line in LineBuffer can have: its end byte takes the last byte.
constexpr std::size_t BufferTextLimit = LineBufferBytes - 1;

bool is_end_byte(std::uint8_t byte) {
  return byte == Cr || byte == 0 || byte == Lf;
}

}  // namespace

std::size_t line_length(std::span<const std::uint8_t> line) {
  // The last byte is kept for an end byte, so a text never runs to the buffer's end.
  const auto last = line.size() < LineBufferBytes ? line.end() : line.begin() + BufferTextLimit;
  return static_cast<std::size_t>(std::find_if(line.begin(), last, is_end_byte) - line.begin());
}

LineKind classify_line(LineBuffer line, bool creating_reference) {
  return classify_line(line, line_length(line), creating_reference);
}

LineKind classify_line(LineBuffer line, std::size_t length, bool creating_reference) {
  // Column 1 is the end byte or the LF on lines shorter than two characters: never 'i' or 'o'.
  if (line[1] == 'i') return LineKind::LocationHeader;
  const std::size_t mark_end = std::min(length, DirMarkLast + 1);
  for (std::size_t column = DirMarkFirst; column < mark_end; ++column) {
    if (line[column] == '<') return LineKind::Skip;
  }
  if (line[0] == Cr || line[0] == 0 || line[0] == Blank) return LineKind::Skip;
  if (line[1] == 'o') return LineKind::Skip;
  compact_entry(line, length, creating_reference);
  return LineKind::FileEntry;
}

std::size_t compact_entry(LineBuffer line, bool creating_reference) {
  return compact_entry(line, line_length(line), creating_reference);
}

std::size_t compact_entry(LineBuffer line, std::size_t length, bool creating_reference) {
  // A reference line never holds more than a reader takes back (298 characters).
  length = std::min(length, LineTextLimit);
  const std::uint8_t terminator = creating_reference ? Cr : 0;
  if (length <= DateColumn) {
    // Nothing after the size column: the line keeps what it has.
    line[length] = terminator;
    return length;
  }
  std::uint8_t* text = line.data();
  // Reading runs ahead of writing, except by the pad blank of a one-digit hour, so the
  // rewrite works in place; the pieces move with memmove.
  std::size_t at = DateColumn;
  while (at < length && text[at] == Blank) ++at;
  const std::size_t date = at;
  while (at < length && text[at] != Blank) ++at;
  std::memmove(text + DateColumn, text + date, at - date);
  std::size_t out = DateColumn + (at - date);
  if (at < length) {
    text[out++] = Blank;  // the blank behind the date, already read
    ++at;
  }
  while (at < length && text[at] == Blank) ++at;
  // A one-digit hour gets a pad blank, unless that would take the line past what a reader
  // takes back (298 characters): cutting the line instead would change it again on every
  // pass, so a reference line would not read back as it was written.
  const std::size_t rest = length - at;
  const bool one_digit_hour = at + 1 < length && text[at + 1] == ':';
  const std::size_t pad = one_digit_hour && out + 1 + rest <= LineTextLimit ? 1 : 0;
  std::memmove(text + out + pad, text + at, rest);
  if (pad != 0) text[out] = Blank;
  out += pad + rest;
  text[out] = terminator;
  return out;
}

}  // namespace listing
