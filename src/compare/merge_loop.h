// The merge of the two files. Locations in both follow one order, so the ScannedFile is read
// once from start to end and the SearchedFile forward only, one location at a time.
#pragma once

namespace data_area {
struct Driftdet;
}

namespace compare {

// Walks the ScannedFile from start to end, keeping the SearchedFile level with it or ahead.
void merge_loop(data_area::Driftdet& dd);

}  // namespace compare
