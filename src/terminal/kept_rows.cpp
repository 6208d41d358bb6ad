// Renders the kept rows of the last screen as UTF-8 text with SGR colour sequences.
#include "terminal/kept_rows.h"

#include <algorithm>

#include "cp437/cp437.h"

namespace terminal {
namespace {

bool is_blank(std::uint8_t character) {
  return character == 0x00 || character == 0x20 || character == 0xFF;
}

// The number of cells of a row worth printing: up to its last glyph or coloured background.
int printed_length(std::span<const std::uint8_t, pc::ScreenBytes> screen, int row) {
  for (int column = pc::ScreenColumns; column > 0; --column) {
    const std::size_t at = pc::cell_offset(row, column - 1);
    const bool shows_background = (screen[at + 1] & 0x70) != 0;
    if (!is_blank(screen[at]) || shows_background) return column;
  }
  return 0;
}

}  // namespace

std::string kept_rows_text(std::span<const std::uint8_t, pc::ScreenBytes> screen, int rows,
                           ColourDepth depth) {
  rows = std::clamp(rows, 0, pc::ScreenRows);
  while (rows > 0 && printed_length(screen, rows - 1) == 0) --rows;
  std::string text;
  for (int row = 0; row < rows; ++row) {
    const int length = printed_length(screen, row);
    int attribute = -1;
    for (int column = 0; column < length; ++column) {
      const std::size_t at = pc::cell_offset(row, column);
      if (screen[at + 1] != attribute) {
        attribute = screen[at + 1];
        text += sgr_for(static_cast<std::uint8_t>(attribute), depth);
      }
      cp437::append_utf8(text, is_blank(screen[at]) ? U' ' : cp437::glyph(screen[at]));
    }
    if (attribute >= 0) text += "\x1b[0m";
    text += '\n';
  }
  return text;
}

}  // namespace terminal
