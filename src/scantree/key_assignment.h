// Gives every name of one directory its own 8.3 key.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "scantree/entry.h"

namespace scantree {

// Sets `key` and `show_long_name` of every entry. Each name gets its natural key (its own 8.3
// form, or its alias with number 1). Where names share a key, the first in byte order of the
// names keeps it and the others, in that order, take the lowest alias number from 2 upward that
// no other name of the directory has, so a key never depends on unrelated neighbours.
// `scratch` is reused between calls to avoid allocation.
void assign_short_keys(std::span<Entry> entries, std::vector<std::uint32_t>& scratch);

}  // namespace scantree
