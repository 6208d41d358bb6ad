// The merge of the two files. Locations in both follow one order, so the ScannedFile is read
// once from start to end and the SearchedFile forward only, one location at a time.
#pragma once

namespace shell {
struct Driftdet;
}

namespace compare {

// Walks the ScannedFile from start to end, keeping the SearchedFile level with it or ahead.
void merge_loop(shell::Driftdet& dd);

}  // namespace compare
