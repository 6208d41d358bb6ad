#include "compare/location_order.h"

#include <algorithm>
#include <cstddef>

#include "bytes/chunk.h"

namespace compare {
namespace {

constexpr std::size_t PathColumn = 2;  // after the drive letter and its colon
constexpr std::uint8_t Backslash = '\\';

// Where the walk over a text starts: its third character, or its end when it is shorter.
std::size_t walk_start(std::span<const std::uint8_t> text) {
  for (std::size_t at = 0; at < PathColumn; ++at) {
    if (at >= text.size() || text[at] == 0) return at;
  }
  return PathColumn;
}

bool ended(std::span<const std::uint8_t> text, std::size_t at) {
  return at >= text.size() || text[at] == 0;
}

}  // namespace

LocationStanding location_order(std::span<const std::uint8_t> scanned,
                                std::span<const std::uint8_t> searched) {
  std::size_t s = walk_start(scanned);
  std::size_t t = walk_start(searched);
  // Eight characters at a time while both texts hold the same ones and neither ends among them
  // (paths in order share most of their characters): the walk below takes each of them on.
  if (s == t) {
    while (s + sizeof(std::uint64_t) <= std::min(scanned.size(), searched.size())) {
      const std::uint64_t word = bytes::load_word(scanned.data() + s);
      if (word != bytes::load_word(searched.data() + s) || bytes::zero_bytes(word) != 0) break;
      s += sizeof(std::uint64_t);
    }
    t = s;
  }
  for (;; ++s, ++t) {
    const bool scanned_ended = ended(scanned, s);
    const bool searched_ended = ended(searched, t);
    if (scanned_ended) {
      return searched_ended ? LocationStanding::Same : LocationStanding::ScannedAbsent;
    }
    if (searched_ended) return LocationStanding::SearchedFirst;
    const std::uint8_t a = scanned[s];
    const std::uint8_t b = searched[t];
    if (a == b) continue;
    if (a == Backslash) return LocationStanding::ScannedAbsent;
    if (b == Backslash) return LocationStanding::SearchedFirst;
    return b < a ? LocationStanding::SearchedFirst : LocationStanding::ScannedAbsent;
  }
}

}  // namespace compare
