// The header line that tops every result page, and the copying screen of the create-reference
// command: "Standby....." and the colour legend of the current CompareMode on row 0. Result
// lines begin at row 2, column 0, where it leaves the ScreenCursor.
#pragma once

#include <cstdint>

namespace data_area {

struct Driftdet;

inline constexpr std::uint8_t FirstResultRow = 2;

// The colours that result lines begin in: the report's capture tells a location line by them,
// as a location may hold blanks and colons that no text rule can tell from a file line's.
inline constexpr std::uint8_t LocationAttribute = 0x0F;  // an absent location, bright white
inline constexpr std::uint8_t OldLocAttribute = 0x03;    // an "Old LOC " heading, cyan

// Also begins a fresh ResultPage.
void show_result_header(Driftdet& dd);

}  // namespace data_area
