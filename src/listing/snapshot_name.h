// The names of DRIFTDET's snapshot files: the listing DIR_FILS.LST and the references DD*.REF.
#pragma once

#include <string_view>

namespace listing {

// Whether a file name (the last component of a path) has one of the snapshot files' forms, in
// any case: DIR_FILS.LST, or DD*.REF as DOS matches it (DD, anything, .REF). An output that
// is not a snapshot never takes such a name, existing or not.
bool is_snapshot_name(std::string_view name);

}  // namespace listing
