#include "listing/line_format.h"

#include <algorithm>
#include <cstring>

namespace listing {
namespace {

using detail::Blank;
using detail::Cr;
using detail::DateColumn;
using detail::Lf;
// The longest text a line in LineBuffer can have: its end byte takes the last byte.
constexpr std::size_t BufferTextLimit = LineBufferBytes - 1;

// Moves the last `count` bytes of a line's text from `from` to `to`. A move down goes sixteen
// bytes at a time where LineBuffer holds the whole last chunk: each chunk is read before the
// one behind it is overwritten. The bytes behind the moved ones may change: the caller ends
// the text there.
void move_text_end(LineBuffer line, std::size_t to, std::size_t from, std::size_t count) {
  if (to == from || count == 0) return;
  const std::size_t chunks = (count + bytes::ChunkBytes - 1) / bytes::ChunkBytes;
  if (to > from || from + chunks * bytes::ChunkBytes > line.size()) {
    std::memmove(line.data() + to, line.data() + from, count);
    return;
  }
  for (std::size_t at = 0; at < count; at += bytes::ChunkBytes) {
    bytes::Chunk(line.data() + from + at).store(line.data() + to + at);
  }
}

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
  auto length = static_cast<std::uint16_t>(line_length(line));
  return classify_line(line, length, creating_reference);
}

std::size_t compact_entry(LineBuffer line, bool creating_reference) {
  return compact_entry(line, line_length(line), creating_reference);
}

std::size_t compact_entry(LineBuffer line, std::size_t length, bool creating_reference) {
  // A reference line never holds more than a reader takes back (298 characters).
  length = std::min(length, LineTextLimit);
  const std::uint8_t terminator = creating_reference ? Cr : 0;
  if (detail::in_reference_form(line.data(), length)) {
    line[length] = terminator;
    return length;
  }
  if (length <= LineTextLimit && detail::in_dir_layout(line.data(), length)) {
    move_text_end(line, detail::TimeColumn, detail::TimeColumn + 1,
                  length - detail::TimeColumn - 1);
    line[length - 1] = terminator;
    return length - 1;
  }
  if (length <= DateColumn) {
    // Nothing after the size column: the line keeps what it has.
    line[length] = terminator;
    return length;
  }
  std::uint8_t* text = line.data();
  // Reading runs ahead of writing, except by the pad blank of a one-digit hour, so the
  // rewrite works in place, moving the pieces down.
  std::size_t at = DateColumn;
  while (at < length && text[at] == Blank) ++at;
  const std::size_t date = at;
  while (at < length && text[at] != Blank) ++at;
  if (date != DateColumn) std::memmove(text + DateColumn, text + date, at - date);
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
  move_text_end(line, out + pad, at, rest);
  if (pad != 0) text[out] = Blank;
  out += pad + rest;
  text[out] = terminator;
  return out;
}

}  // namespace listing
