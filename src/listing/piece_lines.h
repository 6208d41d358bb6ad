// The lines of a piece as it stands in its buffer, found by the piece's marks: what the readers
// and classify_line would make of each, without putting it together in LineBuffer.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "bytes/byte_marks.h"
#include "listing/line_format.h"

namespace listing {

struct PieceLine {
  std::size_t lf = 0;  // where its LF stands
  LineKind kind = LineKind::Skip;
};

// Where the first LF from `at` on stands among the first `end` bytes of a piece marked in
// `marks`; `end` when there is none. Inline: it runs for every line a piece is walked over.
inline std::size_t next_lf(const bytes::ByteMarks& marks, std::size_t at, std::size_t end) {
  for (; at < end; at += 64) {
    if (const std::uint64_t lfs = marks.lfs_from(at); lfs != 0) {
      return std::min(end, at + static_cast<std::size_t>(std::countr_zero(lfs)));
    }
  }
  return end;
}

// piece_line's answer for a line less than KindReach bytes before the piece's end.
PieceLine near_piece_end(std::span<const std::uint8_t> piece, std::size_t at, std::size_t lf,
                         std::size_t length);

// The line that starts at `at` of a piece marked in `marks`, whose first `end` bytes are
// valid: nothing when its LF is not among them. Inline: it runs for every line passed over.
inline std::optional<PieceLine> piece_line(std::span<const std::uint8_t> piece,
                                           const bytes::ByteMarks& marks, std::size_t at,
                                           std::size_t end) {
  const std::size_t lf = next_lf(marks, at, end);
  if (lf == end) return std::nullopt;
  // The text a reader leaves runs to the first CR or zero byte. kind_of tells no length of
  // KindReach bytes or more from a longer one, so a window of 64 bytes tells enough.
  const std::uint64_t ends = marks.ends_from(at);
  const std::size_t window_end = ends != 0 ? static_cast<std::size_t>(std::countr_zero(ends)) : 64;
  const std::size_t length = std::min(window_end, lf - at);
  if (at + KindReach <= piece.size()) return PieceLine{lf, kind_of(piece.data() + at, length)};
  return near_piece_end(piece, at, lf, length);
}

// The bytes of the whole lines that `a` and `b` both begin with: up to the last LF before
// the first byte in which they differ (or before the shorter one ends; all of `b` when it
// ends with an LF and `a` begins with all of it).
std::size_t whole_lines_in_common(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace listing
