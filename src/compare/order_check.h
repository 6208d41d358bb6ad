// The check of the location order on which the merge rests: each file's locations must not go
// backwards (a repeated location is not backwards). It is the comparison the merge makes
// anyway, made once per location of each file.
#pragma once

#include "data_area/compare_run.h"

namespace data_area {
struct Driftdet;
}

namespace compare {

// The header in LineBuffer becomes `held`, the location `file` stands at. With
// RefuseOutOfOrder on, a header that sorts before `held` records the run as out of order in
// `file` and ends it without a summary (does not return).
void take_location(data_area::Driftdet& dd, data_area::LocationText& held,
                   data_area::OutOfOrder file);

}  // namespace compare
