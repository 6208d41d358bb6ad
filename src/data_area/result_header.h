// The header line that tops every result page, and the copying screen of the create-reference
// command: "Standby....." and the colour legend of the current CompareMode on row 0. Result
// lines begin at row 2, column 0, where it leaves the ScreenCursor.
#pragma once

#include <cstdint>

namespace data_area {
struct Driftdet;
}

namespace compare {

inline constexpr std::uint8_t FirstResultRow = 2;

void show_result_header(data_area::Driftdet& dd);

}  // namespace compare
