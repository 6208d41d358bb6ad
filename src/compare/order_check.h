// The check of the location order on which the merge rests: each file's locations must not go
// backwards (a repeated location is not backwards). It is the comparison the merge makes
// anyway, made once per location of each file.
#pragma once

#include "data_area/compare_run.h"

namespace data_area {
struct Driftdet;
}

namespace compare {

// With RefuseOutOfOrder on: when `next` sorts before `previous`, the run is recorded as out
// of order in `file` and ends without a summary (does not return). Nothing otherwise.
void check_location_order(data_area::Driftdet& dd, const data_area::LocationText& previous,
                          const data_area::LocationText& next, data_area::OutOfOrder file);

}  // namespace compare
