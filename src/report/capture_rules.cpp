#include "report/capture_rules.h"

namespace report {
namespace {

constexpr std::uint8_t Blank = ' ';
constexpr std::uint8_t Colon = ':';
constexpr std::uint8_t FullStop = '.';
constexpr std::uint8_t Backslash = '\\';

using Screen = std::span<const std::uint8_t, pc::ScreenBytes>;

std::uint8_t char_at(Screen screen, int row, int column) {
  return screen[static_cast<std::size_t>((row * pc::ScreenColumns + column) * 2)];
}

std::uint8_t attribute_at(Screen screen, int row, int column) {
  return screen[static_cast<std::size_t>((row * pc::ScreenColumns + column) * 2 + 1)];
}

// Whether a screen line was written into the last cell of `row`, and so went on in the row
// below. A blank of a long name can stand there too: it differs from a cleared cell by its
// colour. The end of row 0 is such a cleared cell, as the header text never reaches it.
bool ran_past_row_end(Screen screen, int row) {
  constexpr int Last = pc::ScreenColumns - 1;
  return char_at(screen, row, Last) != Blank ||
         attribute_at(screen, row, Last) != attribute_at(screen, 0, Last);
}

}  // namespace

std::size_t capture_result_rows(Screen screen, bool changed_run, std::span<std::uint8_t> out) {
  std::size_t fill = 0;
  auto append = [&](std::uint8_t byte) {
    if (fill < out.size()) out[fill++] = byte;
  };

  int row = FirstResultRow;
  while (row <= LastScreenRow && char_at(screen, row, 0) != Blank) {
    bool colon_seen = false;
    std::uint8_t end_mark = changed_run ? FullStop : Blank;
    bool ended = false;
    // The line may run on into the rows below; the row after its last one is read next.
    for (; row <= LastScreenRow && !ended; ++row) {
      for (int column = 0; column < pc::ScreenColumns; ++column) {
        const std::uint8_t character = char_at(screen, row, column);
        if (character == Colon) colon_seen = true;
        if (changed_run && character == Backslash) end_mark = Blank;
        if (colon_seen && character == end_mark) {
          ended = true;  // the end mark itself is not written; the rest of the row is skipped
          break;
        }
        append(character);
      }
    }
    append('\r');
    append('\n');
    // A screen line that filled its row went on at column 0 of the next one (the text after
    // a New or Missing file line's time, say), or left an empty row behind when it filled
    // the row exactly. Such a row is not a result line of its own.
    while (row <= LastScreenRow && ran_past_row_end(screen, row - 1)) ++row;
  }
  return fill;
}

}  // namespace report
