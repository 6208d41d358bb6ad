// The reference form of a listing's lines taken where they stand in the piece that was read,
// without putting each together in LineBuffer: the lines of the usual shapes, which are nearly
// all the lines of a listing. Any other line is left to the line reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "bytes/byte_marks.h"

namespace listing {

// The longest line (its bytes before the LF) taken from where it stands.
inline constexpr std::size_t UsualLineReach = 256;

// The bytes read past a line's end, and written past what is added, by copy_usual_lines.
inline constexpr std::size_t UsualLineSlack = 48;

struct UsualLines {
  std::size_t at = 0;    // the first byte of the piece not taken
  std::size_t fill = 0;  // the bytes in the output after the lines added
};

// Adds to `out` (from `fill` on) what making a reference gives for each whole line of
// `piece`, marked in `marks`, from `at` on: a location header or a file entry with its CR LF,
// nothing for a line the reference leaves out. Stops before the first line that is not whole
// in the piece, is longer than UsualLineReach, holds a CR or a zero byte before its line end,
// or is a file entry neither in reference form nor in the usual DIR layout; once the output
// holds `flush_at` bytes or more; and where a line of UsualLineReach bytes and UsualLineSlack
// bytes behind it would not stand within `piece` or `out` (it reads and writes that far
// behind a line, within the spans: `piece`'s bytes past `end` need not be marked).
UsualLines copy_usual_lines(std::span<const std::uint8_t> piece, const bytes::ByteMarks& marks,
                            std::size_t at, std::size_t end, std::span<std::uint8_t> out,
                            std::size_t fill, std::size_t flush_at);

}  // namespace listing
