// The search channel: the SearchedFile of a comparison, read through SearchBuffer in pieces
// of 30,000 bytes.
#pragma once

#include <cstddef>

namespace data_area {
struct Driftdet;
}

namespace listing {

inline constexpr std::size_t SearchPieceBytes = 30000;

// Reads the next piece into SearchBuffer; a read error takes the read-error path (does not
// return).
void fill_search_buffer(data_area::Driftdet& dd);

// The next line into LineBuffer, ending with a zero byte and LF; false when the file has no
// more lines.
bool read_searched_line(data_area::Driftdet& dd);

}  // namespace listing
