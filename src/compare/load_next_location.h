// load_next_location: the SearchedFile is read forward one location at a time into the
// LocationTable.
#pragma once

#include <cstdint>
#include <span>

#include "data_area/compare_run.h"

namespace data_area {
struct Driftdet;
}

namespace compare {

enum class LoadAnswer : std::uint8_t { Loaded, End };

// Moves the SearchedFile on by one location: its file lines into the table, its name into
// SearchedLocation. Ends the run itself (does not return) when the table cannot take a line.
// A location that the piece read holds whole, with the next header, stays in SearchBuffer
// (SearchedBlock::deferred) until load_deferred_lines; a table that starts empty always has
// room for one piece's lines.
LoadAnswer load_next_location(data_area::Driftdet& dd);

// The deferred file lines of the loaded location into the table. Uses LineBuffer.
void load_deferred_lines(data_area::Driftdet& dd);

// The Location of the LocationHeader in LineBuffer (column 13 to its zero byte) into a
// location text; a header of 13 characters or fewer has an empty Location.
void copy_location(std::span<const std::uint8_t> line, data_area::LocationText& location);

}  // namespace compare
