// The right-hand side of the picker screen and its bottom row: the title, the NOTE naming the
// first pick (NEWer mode), the key help, the highlighted file's date and time, and the current
// directory.
#pragma once

#include <cstdint>

namespace data_area {
struct Driftdet;
}

namespace picker {

// The title, the key help and the date and time line.
void show_picker_help(data_area::Driftdet& dd);
// The highlighted file's DOS date and time behind the label of row 11.
void show_file_stamp(data_area::Driftdet& dd);
// A "0" first for a number of 9 or less, then the number.
void print_two_digits(data_area::Driftdet& dd, std::uint16_t number);
// CurrentDirText at row 24, column 0.
void show_current_dir(data_area::Driftdet& dd);

}  // namespace picker
