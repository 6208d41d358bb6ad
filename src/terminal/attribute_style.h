// How a PC text attribute (foreground in bits 0-3, background in bits 4-6, blink in bit 7)
// is shown on a terminal with 16, 8 or no colours.
#pragma once

#include <cstdint>
#include <string>

namespace terminal {

enum class ColourDepth { None, Eight, Sixteen };

// The depth a terminal with this many colours gets.
ColourDepth depth_for_colours(int colours);

// Colours are the terminal's (ANSI/curses) colour numbers: 0 black, 1 red, 2 green,
// 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, 8..15 their bright versions.
struct CellStyle {
  short foreground = 7;  // -1 without colours
  short background = 0;  // -1 without colours
  bool bold = false;     // bright foreground on an 8-colour (or colourless) terminal
  bool blink = false;
  bool reverse = false;  // a coloured background on a colourless terminal
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

CellStyle style_for(std::uint8_t attribute, ColourDepth depth);

// The number of foreground/background combinations at a depth, and the index of a style's
// combination (0 .. combinations-1); colour pairs are made per combination.
int colour_combinations(ColourDepth depth);
int colour_combination(const CellStyle& style, ColourDepth depth);

// The ANSI SGR sequence that selects the style of an attribute, from a reset state.
std::string sgr_for(std::uint8_t attribute, ColourDepth depth);

}  // namespace terminal
