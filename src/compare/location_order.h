// The order of locations on which the merge of two snapshots rests.
//
// Two location texts are compared from their third character on, so the drive letter and its
// colon take no part. At the first difference a text that has ended sorts first, then a
// backslash before every other character, then the smaller byte. It is the order of a
// depth-first walk that visits sub-directories in ascending byte order of their names.
#pragma once

#include <cstdint>
#include <span>

namespace compare {

enum class LocationStanding : std::uint8_t {
  Same,           // the two texts name the same location
  SearchedFirst,  // the searched location sorts first: it does not occur in the scanned file
  ScannedAbsent,  // the scanned location does not occur in the searched file
};

// Both texts are zero-terminated within their spans; a text shorter than three characters
// (an empty one too) counts as ended at once.
LocationStanding location_order(std::span<const std::uint8_t> scanned,
                                std::span<const std::uint8_t> searched);

}  // namespace compare
