// Names of sub-directories as the Locations write them, and the order they are walked in.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scan_names/entry.h"

namespace scan_names {

inline std::string_view written_name(const Entry& e, const std::string& pool) {
  return std::string_view(pool).substr(e.written_offset, e.written_length);
}

// Gives every directory entry listed in `dirs` its name in code page 437 (kept in `pool`) and
// sorts `dirs` into ascending byte order of those names. Since no written name holds a
// backslash, that is the order DRIFTDET expects of Locations: a directory's whole subtree comes
// before its next sibling. Two names that are written alike (they differ only in characters
// shown as '?') would give one Location twice, so all but the first in byte order of the real
// names get "~2", "~3" ... appended, the lowest not used by a sibling.
void order_subdirectories(std::span<Entry> entries, std::vector<std::uint32_t>& dirs,
                          std::string& pool);

}  // namespace scan_names
