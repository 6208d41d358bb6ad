// Whether two short byte strings are the same, eight bytes at a time and inline: the walk of
// two snapshots asks this for nearly every line, most of them under a hundred bytes, where
// a call to memcmp costs more than the comparison.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace commands {

inline bool same_bytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  const auto word = [](const std::uint8_t* at) {
    std::uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  };
  if (n < sizeof(std::uint64_t)) {
    for (std::size_t at = 0; at < n; ++at) {
      if (a[at] != b[at]) return false;
    }
    return true;
  }
  // The last word may overlap the one before it.
  for (std::size_t at = 0; at + sizeof(std::uint64_t) < n; at += sizeof(std::uint64_t)) {
    if (word(a + at) != word(b + at)) return false;
  }
  return word(a + n - sizeof(std::uint64_t)) == word(b + n - sizeof(std::uint64_t));
}

inline bool same_bytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return a.size() == b.size() && same_bytes(a.data(), b.data(), a.size());
}

}  // namespace commands
