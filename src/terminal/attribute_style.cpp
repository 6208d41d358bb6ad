// PC colour numbers run blue-green-red (1, 2, 4); terminal colours run red-green-blue.
#include "terminal/attribute_style.h"

#include <array>

namespace terminal {
namespace {

// Swaps bits 0 and 2 of the colour and keeps bit 1: blue 1 becomes 4, cyan 3 becomes 6, white 7
// stays.
constexpr std::array<short, 8> TerminalColour{0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

ColourDepth depth_for_colours(int colours) {
  if (colours >= 16) return ColourDepth::Sixteen;
  if (colours >= 8) return ColourDepth::Eight;
  return ColourDepth::None;
}

CellStyle style_for(std::uint8_t attribute, ColourDepth depth) {
  // Attribute 1Eh has foreground 6, bright, on background 1: with 16 colours that gives 11 on 4,
  // with 8 colours bold 3 on 4.
  const int pc_foreground = attribute & 0x07;
  const bool bright = (attribute & 0x08) != 0;
  const int pc_background = (attribute >> 4) & 0x07;
  CellStyle style;
  style.blink = (attribute & 0x80) != 0;
  switch (depth) {
    case ColourDepth::Sixteen:
      style.foreground = static_cast<short>(TerminalColour[pc_foreground] + (bright ? 8 : 0));
      style.background = TerminalColour[pc_background];
      break;
    case ColourDepth::Eight:
      style.foreground = TerminalColour[pc_foreground];
      style.background = TerminalColour[pc_background];
      style.bold = bright;
      break;
    case ColourDepth::None:
      style.foreground = -1;
      style.background = -1;
      style.bold = bright;
      // Every background but black looks the same here.
      style.reverse = pc_background != 0;
      break;
  }
  return style;
}

int colour_combinations(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::Sixteen:
      // Only 8 backgrounds, since bit 7 of the attribute means blink.
      return 16 * 8;
    case ColourDepth::Eight:
      return 8 * 8;
    case ColourDepth::None:
      break;
  }
  return 0;
}

int colour_combination(const CellStyle& style, ColourDepth depth) {
  const int foregrounds = depth == ColourDepth::Sixteen ? 16 : 8;
  // 1Eh gives 4 * 16 + 11 = 75, or 4 * 8 + 3 = 35 with 8 colours. Without colours the result is
  // -9, for which ColourPairs::pair_for returns pair 0.
  return style.background * foregrounds + style.foreground;
}

std::string sgr_for(std::uint8_t attribute, ColourDepth depth) {
  const CellStyle style = style_for(attribute, depth);
  // The leading 0 resets what an earlier sequence set, so only what is on needs adding.
  std::string sgr = "\x1b[0";
  if (style.bold) sgr += ";1";
  if (style.blink) sgr += ";5";
  if (style.reverse) sgr += ";7";
  // Bright colours have codes of their own: foreground 11 becomes 93, while 3 becomes 33; -1 adds
  // nothing.
  if (style.foreground >= 8) {
    sgr += ";" + std::to_string(90 + style.foreground - 8);
  } else if (style.foreground >= 0) {
    sgr += ";" + std::to_string(30 + style.foreground);
  }
  if (style.background >= 0) sgr += ";" + std::to_string(40 + style.background);
  sgr += "m";
  return sgr;
}

}  // namespace terminal
