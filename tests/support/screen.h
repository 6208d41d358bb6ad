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

// A piece of a row: its characters and the attribute of all their cells.
struct Run {
  std::string text;
  std::uint8_t attribute;
};
// Checks that a row holds exactly these runs from `column` on, with blanks before and behind
// them (blanks in any attribute). Empty when it does; otherwise what differs first.
std::string row_mismatch(const pc::Video& video, int row, int column, const std::vector<Run>& runs);

}  // namespace test
