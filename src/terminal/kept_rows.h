// The top rows of the last screen as text with ANSI colours, printed after the program has
// left the terminal so that its result stays readable above the shell's prompt.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "pc/types.h"
#include "terminal/attribute_style.h"

namespace terminal {

// Rows 0..rows-1 of a screen (cells of character and attribute), each ended by a reset of
// the colours and a new line. Trailing blank cells without a background colour are left
// out, and so are blank rows at the end.
std::string kept_rows_text(std::span<const std::uint8_t, pc::ScreenBytes> screen, int rows,
                           ColourDepth depth);

}  // namespace terminal
