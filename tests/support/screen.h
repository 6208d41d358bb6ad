// Reading the virtual screen in tests: the text and attributes of cells and rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/video.h"

namespace test {

// Characters of the displayed screen from (row, column), length cells (to the row's end by
// default), as the bytes stored.
std::string text_at(const pc::Video& video, int row, int column = 0, int length = -1);
// The whole row with trailing blanks removed.
std::string row_text(const pc::Video& video, int row);
std::uint8_t char_at(const pc::Video& video, int row, int column);
std::uint8_t attribute_at(const pc::Video& video, int row, int column);
// Attributes of the cells from (row, column), length cells.
std::vector<std::uint8_t> attributes_at(const pc::Video& video, int row, int column, int length);
// True when every cell of the range has this attribute.
bool all_attribute(const pc::Video& video, int row, int column, int length, std::uint8_t attribute);

}  // namespace test
