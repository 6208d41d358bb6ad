#include "listing/usual_lines.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "bytes/chunk.h"
#include "bytes/line_ends.h"
#include "bytes/same_bytes.h"
#include "listing/line_format.h"
#include "listing/piece_lines.h"

namespace listing {

using bytes::copy_chunks;
using bytes::Cr;
using bytes::Lf;

UsualLines copy_usual_lines(std::span<const std::uint8_t> piece, const bytes::ByteMarks& marks,
                            std::size_t at, std::size_t end, std::span<std::uint8_t> out,
                            std::size_t fill, std::size_t flush_at) {
  // A line and the bytes read and written past it stand within the spans.
  constexpr std::size_t Room = UsualLineReach + UsualLineSlack;
  if (piece.size() < Room || out.size() < Room) return UsualLines{at, fill};
  const std::size_t last_start = std::min(end, piece.size() - Room + 1);
  const std::size_t full = std::min(flush_at, out.size() - Room + 1);
  while (at < last_start && fill < full) {
    const std::size_t lf = next_lf(marks, at, end);
    // A line across the piece's end, or a long one: the reader cuts and joins it.
    if (lf == end || lf - at > UsualLineReach) break;
    const std::uint8_t* text = piece.data() + at;
    // A CR right before the LF belongs to the line end; one further in, or a zero byte,
    // ends the text the reader leaves, and only the reader's rules tell the rest.
    const std::size_t length = lf > at && piece[lf - 1] == Cr ? lf - at - 1 : lf - at;
    std::uint64_t ends = marks.ends_from(at);
    if (length < 64) {
      ends &= (std::uint64_t{1} << length) - 1;
    } else {
      for (std::size_t from = 64; from < length; from += 64) {
        std::uint64_t more = marks.ends_from(at + from);
        if (length - from < 64) more &= (std::uint64_t{1} << (length - from)) - 1;
        ends |= more;
      }
    }
    if (ends != 0) break;
    const LineKind kind = kind_of(text, length);
    // The line as it stands, or without column 36. The DIR layout, the usual one of a
    // listing, is asked about first: no line is in both (column 36 would have to be a blank
    // and hold the hour).
    std::size_t copied = length;
    // compact_entry's forms, without the line reader: a line in the DIR layout loses its
    // column 36, one in reference form stays as it is.
    if (kind == LineKind::FileEntry) {
      if (detail::in_dir_layout(text, length)) {
        copied = length - 1;
      } else if (!detail::in_reference_form(text, length)) {
        break;
      }
    }
    if (kind != LineKind::Skip) {
      std::uint8_t* to = out.data() + fill;
      if (copied == length) {
        copy_chunks(to, text, length);
      } else {
        // Columns 0 to 35, then the rest from column 37 on over what was copied of column 36.
        copy_chunks(to, text, detail::TimeColumn);
        copy_chunks(to + detail::TimeColumn, text + detail::TimeColumn + 1,
                    length - detail::TimeColumn - 1);
      }
      to[copied] = Cr;
      to[copied + 1] = Lf;
      fill += copied + 2;
    }
    at = lf + 1;
  }
  return UsualLines{at, fill};
}

}  // namespace listing
