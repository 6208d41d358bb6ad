// Names of sub-directories as the Locations write them, and the order they are walked in.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scan_names/entry.h"

namespace scan_names {

// A sub-directory's name as its Location writes it: where it is in a pool of such names.
struct WrittenName {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

inline std::string_view written_name(WrittenName written, const std::string& pool) {
  return std::string_view(pool).substr(written.offset, written.length);
}

// Gives every directory entry listed in `dirs` its name in code page 437 (kept in `pool`;
// `written[k]` is where that of dirs[k] is) and sorts `dirs` into ascending byte order of those
// names. Since no written name holds a
// backslash, that is the order DRIFTDET expects of Locations: a directory's whole subtree comes
// before its next sibling. Two names that are written alike (they differ only in characters
// shown as '?') would give one Location twice, so all but the first in byte order of the real
// names get "~2", "~3" ... appended, the lowest not used by a sibling.
void order_subdirectories(std::span<const Entry> entries, std::vector<std::uint32_t>& dirs,
                          std::string& pool, std::vector<WrittenName>& written);

}  // namespace scan_names
