// The list display: every file of the catalogue in columns on a blue screen, page by page
// (six columns of 24 names, 13 cells apart). Nothing is chosen here.
#pragma once

namespace data_area {
struct Driftdet;
}

namespace picker {

void list_candidates(data_area::Driftdet& dd);

}  // namespace picker
