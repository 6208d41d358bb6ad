// The picker screen's name column and its highlight: the names stand in a 13-cell column at
// the left, one per row on rows 0 to 23, the highlighted one in black on light grey.
#pragma once

#include <cstddef>

namespace data_area {
struct Driftdet;
}

namespace picker {

// Rows 0 to 23 of the name column; sets HighlightRow and HighlightRecord.
void draw_candidate_column(data_area::Driftdet& dd);
// One step of the highlight, scrolling the column when needed.
void move_highlight_up(data_area::Driftdet& dd);
void move_highlight_down(data_area::Driftdet& dd);
// The highlighted record's name into NameScratch.
void take_highlighted_name(data_area::Driftdet& dd);
// The name of the record at a position, without the mark, into NameScratch.
void copy_record_name(data_area::Driftdet& dd, std::size_t record);

}  // namespace picker
