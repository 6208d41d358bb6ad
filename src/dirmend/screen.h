// DIRMEND's own screen writer, key reader, bell and exit cursor.
//
// Texts go straight into the colour text screen memory with their own position; nothing
// scrolls and the hardware cursor stays where it is until place_exit_cursor.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/pc.h"

namespace dirmend {

class PatcherScreen {
 public:
  // Fixed: no adapter test, no mode set. On a monochrome adapter the texts are not seen.
  static constexpr std::uint16_t Segment = pc::ColourSegment;

  explicit PatcherScreen(pc::Pc& pc) : pc_(pc) {}

  // Writes a text from patcher_text_pos on: FFh a sets the attribute, 0Dh starts the row below
  // the current line's start, 00h (or the end of the view) ends the text.
  void write_screen_text(std::string_view text);
  // Blanks all 2,000 cells in the attribute and goes to the top left.
  void clear_text_screen(std::uint8_t attribute);
  // Waits for a key; "a" to "z" come back as "A" to "Z".
  pc::Key wait_key();
  // The hardware cursor to row 15, column 0, so that DOS goes on below the texts.
  void place_exit_cursor();
  void ring_bell();

  std::uint8_t patcher_attribute = 0x07;  // keeps its value from one text to the next
  std::uint16_t patcher_text_pos = 0;     // byte offset of the next cell
  std::uint16_t patcher_line_start = 0;   // byte offset of the current line's first cell

 private:
  pc::Pc& pc_;
};

}  // namespace dirmend
