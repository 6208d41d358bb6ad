// Sizes as text: read from the size column of a line (bytes::grouped_number writes them).
//
// Sizes are unsigned 64-bit numbers: files over 4 GiB are common, and a narrower number
// would wrap and print a wrong difference.
#pragma once

#include <cstdint>
#include <span>

namespace compare {

// The size that begins at `field`: blanks are passed over, then the characters up to the
// next blank, zero byte or the end of the span make the number; commas are left out and
// every other byte counts (byte - '0') mod 256 times its place value.
std::uint64_t parse_size(std::span<const std::uint8_t> field);

}  // namespace compare
