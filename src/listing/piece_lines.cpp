/*
 * Classifies a line too close to its piece's end to be looked at in place, and measures how far
 * two pieces agree in whole lines.
 */
#include "listing/piece_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "bytes/chunk.h"
#include "bytes/line_ends.h"

namespace listing {

using bytes::Lf;

PieceLine near_piece_end(std::span<const std::uint8_t> piece, std::size_t at, std::size_t lf,
                         std::size_t length) {
  // The zero-filled copy gives kind_of its full KindReach bytes without reading behind the piece;
  // the caller makes sure that fewer than that remain.
  std::array<std::uint8_t, KindReach> near_end{};
  std::copy(piece.begin() + static_cast<std::ptrdiff_t>(at), piece.end(), near_end.begin());
  return PieceLine{lf, kind_of(near_end.data(), length)};
}

std::size_t whole_lines_in_common(std::span<const std::uint8_t> a,
                                  std::span<const std::uint8_t> b) {
  const std::size_t size = std::min(a.size(), b.size());
  std::size_t same = 0;
  // Sixteen bytes at a time while they agree, then the word and the bytes where they differ.
  while (same + bytes::ChunkBytes <= size &&
         bytes::Chunk(a.data() + same) == bytes::Chunk(b.data() + same)) {
    same += bytes::ChunkBytes;
  }
  for (; same + sizeof(std::uint64_t) <= size; same += sizeof(std::uint64_t)) {
    const std::uint64_t differ =
        bytes::load_word(a.data() + same) ^ bytes::load_word(b.data() + same);
    if (differ != 0) {
      // The lowest set bit lies in the first differing byte: bit 19 means 19 / 8 = 2 more equal
      // bytes.
      same += static_cast<std::size_t>(std::countr_zero(differ)) / 8;
      break;
    }
  }
  while (same < size && a[same] == b[same]) ++same;
  if (same == b.size() && same > 0 && b[same - 1] == Lf) return same;
  // For "AB", LF, "CD" against "AB", LF, "CE", four bytes agree and the last LF among them is at
  // 2, which gives 3.
  const auto* lf = static_cast<const std::uint8_t*>(::memrchr(a.data(), Lf, same));
  return lf == nullptr ? 0 : static_cast<std::size_t>(lf - a.data()) + 1;
}

}  // namespace listing
