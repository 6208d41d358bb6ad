// The lines of listings and reference files: which lines matter, and the reference form of a
// file entry. Both work in place in LineBuffer, where column n of the line is byte n.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "bytes/chunk.h"
#include "bytes/line_ends.h"
#include "data_area/line_buffer.h"

namespace listing {

using data_area::LineBufferBytes;
// The longest line text LineBuffer holds: room is left for its end byte and the LF.
inline constexpr std::size_t LineTextLimit = LineBufferBytes - 2;
// A LocationHeader's Location starts at this column.
inline constexpr std::size_t LocationColumn = 13;

using LineBuffer = std::span<std::uint8_t, LineBufferBytes>;

enum class LineKind : std::uint8_t { Skip, LocationHeader, FileEntry };

// Classifies the line in LineBuffer; a FileEntry has been compacted when this returns. The
// line ends at the first CR, zero or LF.
LineKind classify_line(LineBuffer line, bool creating_reference);
// The same for a line whose text length is known (the readers record it), which spares
// looking for its end; for a FileEntry, `length` becomes that of the compacted text. It runs
// for every line of every file read, so it is inline and looks at words, not bytes.
inline LineKind classify_line(LineBuffer line, std::uint16_t& length, bool creating_reference);

// Rewrites the FileEntry in LineBuffer in its reference form: the date moved to column 27,
// one blank, the time right-aligned in six columns, then the rest of the line. The new line
// ends with CR while a reference file is being made, with zero otherwise; its text is cut at
// 298 characters, the most a reader takes back. Returns the new text length.
std::size_t compact_entry(LineBuffer line, bool creating_reference);
std::size_t compact_entry(LineBuffer line, std::size_t length, bool creating_reference);

// The length of the line's text: up to its end byte (CR, zero or LF), at most 299 bytes.
std::size_t line_length(std::span<const std::uint8_t> line);

namespace detail {

using bytes::Cr;
using bytes::Lf;
inline constexpr std::uint8_t Blank = 0x20;
// Columns 0 to 26 (key, size, blank) stay as the listing has them.
inline constexpr std::size_t DateColumn = 27;
// Sub-directory entries hold <DIR> somewhere in these columns.
inline constexpr std::size_t DirMarkFirst = 13;
inline constexpr std::size_t DirMarkBytes = 6;
// The reference form: the date's eight characters, the blank behind it, the time right-aligned
// in six columns.
inline constexpr std::size_t DateBytes = 8;
inline constexpr std::size_t TimeColumn = DateColumn + DateBytes + 1;

inline constexpr std::uint64_t every_byte(std::uint8_t value) {
  return 0x0101010101010101ULL * value;
}

// Whether compacting would give the very line: the date in columns 27 to 34, one blank, and
// the time (from `time_column` on, blanks before it) as compacting leaves it (a two-digit hour at
// once, a one-digit hour behind a pad blank). Lines of a reference file, read again in every
// comparison, are all like this. The tests are taken together, without a branch for each: a
// one-digit hour is as likely as not. Bytes past a short line's end are still LineBuffer's.
inline bool date_then_time(const std::uint8_t* text, std::size_t length, std::size_t time_column) {
  const bool date = bytes::zero_bytes(bytes::load_word(text + DateColumn) ^ every_byte(Blank)) == 0;
  const std::uint8_t* time = text + time_column;
  const bool two_digits = (time[0] != Blank) & (time[1] != ':');
  const bool one_digit = (time[0] == Blank) & (time[1] != Blank) & (time[2] == ':');
  return (length >= time_column + 3) & date & (text[TimeColumn - 1] == Blank) &
         (text[time_column - 1] == Blank) & (two_digits | one_digit);
}
inline bool in_reference_form(const std::uint8_t* text, std::size_t length) {
  return date_then_time(text, length, TimeColumn);
}
// The usual layout of a DIR line: the same with two blanks behind the date, the time one column
// further on. Its reference form is the line without column 36.
inline bool in_dir_layout(const std::uint8_t* text, std::size_t length) {
  return date_then_time(text, length, TimeColumn + 1);
}

// Whether a '<' stands in columns 13 to 18, as far as the line reaches.
inline bool has_dir_mark(const std::uint8_t* text, std::size_t length) {
  const std::size_t reach =
      length <= DirMarkFirst ? 0 : std::min(length - DirMarkFirst, DirMarkBytes);
  const std::uint64_t within = reach == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * reach);
  return (bytes::zero_bytes(bytes::load_word(text + DirMarkFirst) ^ every_byte('<')) & within) != 0;
}

}  // namespace detail

// What a line is by its text: the `length` bytes at `text` before its first end byte (CR,
// zero or LF); KindReach bytes from `text` on must be readable. The one rule for a line in
// LineBuffer and for a line still in the piece it was read with.
inline constexpr std::size_t KindReach = detail::DirMarkFirst + sizeof(std::uint64_t);
inline LineKind kind_of(const std::uint8_t* text, std::size_t length) {
  if (length >= 2 && text[1] == 'i') return LineKind::LocationHeader;
  if (detail::has_dir_mark(text, length)) return LineKind::Skip;
  if (length == 0 || text[0] == detail::Blank) return LineKind::Skip;
  if (length >= 2 && text[1] == 'o') return LineKind::Skip;
  return LineKind::FileEntry;
}

inline LineKind classify_line(LineBuffer line, std::uint16_t& length, bool creating_reference) {
  const std::uint8_t* text = line.data();
  const LineKind kind = kind_of(text, length);
  if (kind != LineKind::FileEntry) return kind;
  if (length <= LineTextLimit && detail::in_reference_form(text, length)) {
    line[length] = creating_reference ? detail::Cr : 0;
  } else {
    length = static_cast<std::uint16_t>(compact_entry(line, length, creating_reference));
  }
  return LineKind::FileEntry;
}

}  // namespace listing
