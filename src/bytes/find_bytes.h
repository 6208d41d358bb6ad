// The first place of a byte string in a longer one, sixteen start positions at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace bytes {

inline constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

// The first position of `needle` (not empty) in `haystack`, or NotFound. Each start position
// is first tested on two bytes of the needle, its first and the one at `probe` (below the
// needle's size), then compared whole: a probe byte that is rare in the haystack makes the
// search fast, as a zero byte is that ends a line.
std::size_t find_bytes(std::span<const std::uint8_t> haystack, std::span<const std::uint8_t> needle,
                       std::size_t probe);

}  // namespace bytes
