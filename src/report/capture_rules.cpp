#include "report/capture_rules.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace report {
namespace {

constexpr std::uint8_t Blank = ' ';
constexpr std::uint8_t Colon = ':';
constexpr std::uint8_t FullStop = '.';
constexpr std::uint8_t Backslash = '\\';
constexpr std::string_view ChangedLineEnd = " bytes dif.";

using Screen = std::span<const std::uint8_t, pc::ScreenBytes>;

std::uint8_t char_at(Screen screen, int row, int column) {
  return screen[pc::cell_offset(row, column)];
}
std::uint8_t attribute_at(Screen screen, int row, int column) {
  return screen[pc::cell_offset(row, column) + 1];
}

class Output {
 public:
  explicit Output(std::span<std::uint8_t> out) : out_(out) {}
  void append(std::uint8_t byte) {
    if (fill_ < out_.size()) out_[fill_++] = byte;
  }
  // The first `count` cells of a screen line, as far as there is room.
  template <class Line>
  void append_cells(const Line& line, int count) {
    if (count <= 0) return;
    const std::size_t room = out_.size() - fill_;
    const std::size_t cells = std::min(static_cast<std::size_t>(count), room);
    line.copy_cells(cells, out_.data() + fill_);
    fill_ += cells;
  }
  void end_line() {
    append('\r');
    append('\n');
  }
  std::size_t fill() const { return fill_; }

 private:
  std::span<std::uint8_t> out_;
  std::size_t fill_ = 0;
};

// A screen line: rows first to last, each ran on into the next. Its cells in order.
struct ScreenLine {
  Screen screen;
  int first;
  int last;

  int cells() const { return (last - first + 1) * pc::ScreenColumns; }
  // The rows of a line follow each other in screen memory, a character and its attribute
  // for each cell.
  std::uint8_t at(int cell) const {
    return screen[static_cast<std::size_t>(pc::cell_offset(first, 0) + 2 * cell)];
  }
  void copy_cells(std::size_t count, std::uint8_t* to) const {
    for (std::size_t cell = 0; cell < count; ++cell) to[cell] = at(static_cast<int>(cell));
  }
  // The number of cells up to its last one that is not a blank.
  int text_length() const {
    int length = cells();
    while (length > 0 && at(length - 1) == Blank) --length;
    return length;
  }
};

// The screen line that begins on `row`: it takes in every row that a line ran on into.
ScreenLine screen_line_at(Screen screen, const console::RowsRunOn& run_on, int row) {
  int last = row;
  while (last < LastScreenRow && run_on[static_cast<std::size_t>(last)]) ++last;
  return {screen, row, last};
}

// A changed file line of a Changed run: its text ends in " bytes dif.".
template <class Line>
bool is_changed_file_line(const Line& line) {
  const int length = line.text_length();
  const int tail = static_cast<int>(ChangedLineEnd.size());
  if (length < tail) return false;
  for (int i = 0; i < tail; ++i) {
    if (line.at(length - tail + i) != ChangedLineEnd[static_cast<std::size_t>(i)]) return false;
  }
  return true;
}

// A location line (an absent location, or an "Old LOC " heading), told by the colour of its
// first cell: the whole location, blanks and all, over every row it runs on into. The first
// blank after the drive's colon would give C:\srv\My Documents and C:\srv\My Music the one
// heading C:\srv\My.
bool is_location_line(std::uint8_t attribute, bool changed_run) {
  return attribute == data_area::OldLocAttribute ||
         (!changed_run && attribute == data_area::LocationAttribute);
}

// Everything before the line's final full stop, which ends its text.
template <class Line>
void capture_changed_file_line(const Line& line, Output& out) {
  out.append_cells(line, line.text_length() - 1);
}

// Where the capture steps end a line, fed its characters in order: the first blank after a
// colon; in a Changed run the first full stop after one, unless a backslash made the blank the
// end mark again.
class EndMark {
 public:
  explicit EndMark(bool changed_run)
      : changed_run_(changed_run), end_mark_(changed_run ? FullStop : Blank) {}
  bool ends_at(std::uint8_t character) {
    if (character == Colon) colon_seen_ = true;
    if (changed_run_ && character == Backslash) end_mark_ = Blank;
    return colon_seen_ && character == end_mark_;
  }

 private:
  bool changed_run_;
  std::uint8_t end_mark_;
  bool colon_seen_ = false;
};

// One report line by the capture steps, from column 0 of `row`: it ends at its end mark, or
// runs on into the next row. Gives the row it ended in (past row 24 when it found no end mark).
int capture_by_end_mark(Screen screen, int row, bool changed_run, Output& out) {
  EndMark mark(changed_run);
  for (; row <= LastScreenRow; ++row) {
    for (int column = 0; column < pc::ScreenColumns; ++column) {
      const std::uint8_t character = char_at(screen, row, column);
      // The end mark itself is not written; the rest of the row is skipped.
      if (mark.ends_at(character)) return row;
      out.append(character);
    }
  }
  return row;
}

// The cells of a recorded result line, as a ScreenLine gives those of a drawn one: on the
// screen the line's last row is blank behind them.
struct CellsLine {
  std::span<const std::uint8_t> text;

  std::uint8_t at(int cell) const { return text[static_cast<std::size_t>(cell)]; }
  // A recorded line's cells stand one behind the other: one move.
  void copy_cells(std::size_t count, std::uint8_t* to) const {
    std::copy_n(text.begin(), count, to);
  }
  int text_length() const {
    int length = static_cast<int>(text.size());
    while (length > 0 && at(length - 1) == Blank) --length;
    return length;
  }
};

// How many cells of a recorded line the capture steps take before its end mark; none when the
// mark lies beyond the line's rows. The first cell behind the text is a blank.
std::optional<int> end_mark_length(const CellsLine& line, bool changed_run) {
  EndMark mark(changed_run);
  const int length = static_cast<int>(line.text.size());
  for (int cell = 0; cell < length; ++cell) {
    if (mark.ends_at(line.at(cell))) return cell;
  }
  if (mark.ends_at(Blank)) return length;
  return std::nullopt;
}

}  // namespace

std::size_t capture_result_rows(Screen screen, const console::RowsRunOn& run_on, bool changed_run,
                                std::span<std::uint8_t> out_bytes) {
  Output out(out_bytes);
  int row = FirstResultRow;
  while (row <= LastScreenRow && char_at(screen, row, 0) != Blank) {
    const ScreenLine line = screen_line_at(screen, run_on, row);
    int ended_in = line.last;
    if (is_location_line(attribute_at(screen, row, 0), changed_run)) {
      out.append_cells(line, line.text_length());
    } else if (changed_run && is_changed_file_line(line)) {
      capture_changed_file_line(line, out);
    } else {
      ended_in = capture_by_end_mark(screen, row, changed_run, out);
    }
    out.end_line();
    // On below the screen line that the report line ended in: the rows it ran on into (the
    // text after a New file line's time, say) and the row an exactly 80-character line leaves
    // empty are no result lines of their own.
    row = ended_in + 1;
    while (row <= LastScreenRow && run_on[static_cast<std::size_t>(row - 1)]) ++row;
  }
  return out.fill();
}

std::optional<std::size_t> capture_recorded_lines(const data_area::ResultPage& page,
                                                  bool changed_run,
                                                  std::span<std::uint8_t> out_bytes) {
  Output out(out_bytes);
  int row = FirstResultRow;
  for (const data_area::RecordedLine& recorded : page.lines) {
    const CellsLine line{page.cells_of(recorded)};
    // The row the line's new line starts from: on row 24 it would scroll the page.
    const int last_row = row + static_cast<int>(line.text.size()) / pc::ScreenColumns;
    if (last_row >= LastScreenRow) return std::nullopt;
    // A row that begins with a blank ends the capture of the page.
    if (line.text.empty() || line.at(0) == Blank) return std::nullopt;
    if (is_location_line(recorded.attribute, changed_run)) {
      out.append_cells(line, line.text_length());
    } else if (changed_run && is_changed_file_line(line)) {
      capture_changed_file_line(line, out);
    } else {
      const std::optional<int> length = end_mark_length(line, changed_run);
      if (!length) return std::nullopt;  // it would take in the lines below
      out.append_cells(line, *length);
    }
    out.end_line();
    row = last_row + 1;
  }
  return out.fill();
}

}  // namespace report
