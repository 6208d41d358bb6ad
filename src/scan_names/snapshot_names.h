// The snapshot files DRIFTDET keeps beside a listing: DIR_FILS.LST and the DDx.REF references.
#pragma once

#include <string_view>

namespace scan_names {

// True for a name DRIFTDET offers as a snapshot to compare: DIR_FILS.LST or one that matches
// DD*.REF, in any case (DRIFTDET sees names in upper case).
bool is_snapshot_name(std::string_view name);

}  // namespace scan_names
