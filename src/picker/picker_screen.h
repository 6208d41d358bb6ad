// The picker screen: the user chooses one file of the catalogue that pick_file has just
// built, sorted and highlighted. Its name comes back in NameScratch.
//
// The names stand in a 13-cell column at the left, written straight into screen memory, one
// per row on rows 0 to 23, the highlighted one in black on light grey; the right-hand side
// shows the title, the NOTE naming the first pick (NEWer mode), the key help and the DOS date
// and time of the highlighted file; row 24 shows the current directory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picker/pick_outcome.h"

namespace shell {
struct Driftdet;
}

namespace picker {

// Chosen (the name in NameScratch, zero-terminated, without mark or CR) or Esc.
PickOutcome picker_screen(shell::Driftdet& dd);

// Rows 0 to 23 of the name column; sets HighlightRow and HighlightRecord.
void draw_candidate_column(shell::Driftdet& dd);
// The title, the key help and the date and time line.
void show_picker_help(shell::Driftdet& dd);
// The highlighted file's DOS date and time behind the label of row 11.
void show_file_stamp(shell::Driftdet& dd);
// A "0" first for a number of 9 or less, then the number.
void print_two_digits(shell::Driftdet& dd, std::uint16_t number);
// One step of the highlight, scrolling the column when needed.
void move_highlight_up(shell::Driftdet& dd);
void move_highlight_down(shell::Driftdet& dd);
// The highlighted record's name into NameScratch.
void take_highlighted_name(shell::Driftdet& dd);
// The name of the record at a position, without the mark, into NameScratch.
void copy_record_name(shell::Driftdet& dd, std::size_t record);
// CurrentDirText at row 24, column 0.
void show_current_dir(shell::Driftdet& dd);

}  // namespace picker
