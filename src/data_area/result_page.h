// ResultPage: the result lines of the page being filled, kept as the cells they take on the
// screen instead of drawn, for a run whose screen nobody reads. The report takes its lines from
// these cells; a page is drawn only when its capture needs the screen after all.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data_area/result_header.h"

namespace data_area {

// What a result line is, which tells how the page flow draws it.
enum class ResultLineKind : std::uint8_t {
  AbsentLocation,  // a location absent from the other file
  LocationAgain,   // an absent location's line once more after a page break
  OldLoc,          // the "Old LOC " heading of a location both files hold
  File,            // a new or missing file line
  Changed,         // a changed file line with its size difference
};

struct RecordedLine {
  ResultLineKind kind = ResultLineKind::File;
  std::uint8_t attribute = 0;  // the colour of its first cell
  std::uint32_t begin = 0;     // its cells in ResultPage::cells
  std::uint16_t length = 0;
  std::uint16_t file_line = 0;  // of a Changed line: the cells of the file line before the blank
};

struct ResultPage {
  std::uint8_t row = FirstResultRow;  // where the next line begins, as the ScreenCursor would
  std::vector<RecordedLine> lines;
  std::vector<std::uint8_t> cells;

  std::span<const std::uint8_t> cells_of(const RecordedLine& line) const {
    return std::span(cells).subspan(line.begin, line.length);
  }
  void clear() {
    row = FirstResultRow;
    lines.clear();
    cells.clear();
  }
};

}  // namespace data_area
