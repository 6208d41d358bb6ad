#include "compare/result_lines.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "bytes/grouped_number.h"
#include "compare/check_page_full.h"
#include "compare/reported_item.h"
#include "compare/size_difference.h"
#include "data_area/driftdet.h"
#include "data_area/result_header.h"

namespace compare {
namespace {
using namespace console::literals;

constexpr std::uint8_t FileAttribute = 0x0E;     // yellow
constexpr std::uint8_t ChangedAttribute = 0x0D;  // light magenta

// memchr, not a loop over bytes: it runs for the line and the location of every result line.
std::span<const std::uint8_t> up_to_zero(std::span<const std::uint8_t> text) {
  const void* zero = std::memchr(text.data(), 0, text.size());
  return zero == nullptr ? text : text.first(static_cast<const std::uint8_t*>(zero) - text.data());
}

// A location absent from the other file: New in a New run, Missing in a Missing run.
void hand_on_location(const data_area::Driftdet& dd) {
  const data_area::CompareRun& run = dd.command.run;
  dd.hooks.reported_item({.change = run.compare_mode == data_area::CompareMode::Missing
                                        ? Change::Missing
                                        : Change::New,
                          .type = ItemType::Location,
                          .location = up_to_zero(run.scanned_location)});
}

// The scanned line is the NEWer file's in New and Changed runs, the OLDer's in Missing; a
// changed file's older line is the table's at MatchedLine.
void hand_on_file(const data_area::Driftdet& dd, const ChangedSizes& sizes) {
  const data_area::CompareRun& run = dd.command.run;
  const std::span<const std::uint8_t> scanned(dd.line_buffer.data(), dd.files.line_length);
  ReportedItem item{.type = ItemType::File, .location = up_to_zero(run.scanned_location)};
  switch (run.compare_mode) {
    case data_area::CompareMode::New:
      item.change = Change::New;
      item.newer = scanned;
      break;
    case data_area::CompareMode::Missing:
      item.change = Change::Missing;
      item.older = scanned;
      break;
    case data_area::CompareMode::Changed: {
      item.change = Change::Changed;
      item.newer = scanned;
      const std::span<const std::uint8_t> table = dd.location_table.bytes();
      item.older = up_to_zero(table.subspan(std::min<std::size_t>(run.matched_line, table.size())));
      // Taken modulo 2^64, as the sizes are: never an overflow.
      item.size_difference = static_cast<std::int64_t>(sizes.scanned - sizes.table);
      break;
    }
  }
  dd.hooks.reported_item(item);
}

// "Old LOC " and " bytes dif.", which the page flow draws around a location and a difference.
constexpr std::string_view OldLocText = "Old LOC ";
constexpr std::string_view DifferenceEnd = " bytes dif.";

using data_area::ResultLineKind;

// One result line as it is drawn, its texts up to their zero byte: a location, or a file line
// (with the digits of its size difference when it changed).
struct ResultLine {
  ResultLineKind kind;
  std::span<const std::uint8_t> text;
  std::span<const std::uint8_t> difference{};
};

std::uint8_t first_attribute(ResultLineKind kind) {
  switch (kind) {
    case ResultLineKind::AbsentLocation:
    case ResultLineKind::LocationAgain:
      return data_area::LocationAttribute;
    case ResultLineKind::OldLoc:
      return data_area::OldLocAttribute;
    case ResultLineKind::File:
      return FileAttribute;
    case ResultLineKind::Changed:
      break;
  }
  return ChangedAttribute;
}

// From column 0 of the ScreenCursor's row; ends at column 0 of the row below the line.
void draw_line(console::Console& c, const ResultLine& line) {
  c.set_text_attribute(first_attribute(line.kind));
  switch (line.kind) {
    case ResultLineKind::AbsentLocation:
      c.print_inline("{KEEP}"_text);
      c.print_glyphs(line.text);
      c.print_inline("{A0E}{NL}{KEEP}"_text);
      return;
    case ResultLineKind::LocationAgain:
    case ResultLineKind::OldLoc:
      if (line.kind == ResultLineKind::OldLoc) c.print_inline("Old LOC {KEEP}"_text);
      c.print_glyphs(line.text);
      c.print_inline("{NL}{A0E}{KEEP}"_text);
      return;
    case ResultLineKind::File:
    case ResultLineKind::Changed:
      c.print_glyphs(line.text);
      if (line.kind == ResultLineKind::Changed) print_size_difference(c, line.difference);
      c.print_inline("{A0E}{NL}{KEEP}"_text);
      return;
  }
}

void append(std::vector<std::uint8_t>& cells, std::span<const std::uint8_t> bytes) {
  cells.insert(cells.end(), bytes.begin(), bytes.end());
}
void append(std::vector<std::uint8_t>& cells, std::string_view text) {
  cells.insert(cells.end(), text.begin(), text.end());
}

// The line's cells into the page, and the rows it takes counted as drawing it moves the
// ScreenCursor on: a row for every full 80 cells, and the row it ends in.
void record_line(data_area::ResultPage& page, const ResultLine& line) {
  data_area::RecordedLine recorded{.kind = line.kind,
                                   .attribute = first_attribute(line.kind),
                                   .begin = static_cast<std::uint32_t>(page.cells.size())};
  if (line.kind == ResultLineKind::OldLoc) append(page.cells, OldLocText);
  append(page.cells, line.text);
  if (line.kind == ResultLineKind::Changed) {
    recorded.file_line = static_cast<std::uint16_t>(line.text.size());
    page.cells.push_back(' ');
    append(page.cells, line.difference);
    append(page.cells, DifferenceEnd);
  }
  recorded.length = static_cast<std::uint16_t>(page.cells.size() - recorded.begin);
  page.lines.push_back(recorded);
  page.row = static_cast<std::uint8_t>(
      std::min<int>(page.row + recorded.length / pc::ScreenColumns + 1, pc::ScreenRows));
}

// Onto the screen, or into the page while nobody reads the screen.
void show_line(data_area::Driftdet& dd, const ResultLine& line) {
  if (dd.command.run.screen_unread) {
    record_line(dd.command.run.page, line);
  } else {
    draw_line(dd.console, line);
  }
}

// The line as it was shown, from its cells.
ResultLine recorded_line(const data_area::ResultPage& page, const data_area::RecordedLine& line) {
  const std::span<const std::uint8_t> cells = page.cells_of(line);
  switch (line.kind) {
    case ResultLineKind::OldLoc:
      return {line.kind, cells.subspan(OldLocText.size())};
    case ResultLineKind::Changed: {
      const std::size_t digits = cells.size() - line.file_line - 1 - DifferenceEnd.size();
      return {line.kind, cells.first(line.file_line), cells.subspan(line.file_line + 1, digits)};
    }
    default:
      return {line.kind, cells};
  }
}

}  // namespace

void report_absent_location(data_area::Driftdet& dd) {
  data_area::CompareRun& run = dd.command.run;
  if (run.compare_mode == data_area::CompareMode::Changed) return;
  ++run.location_count;
  if (dd.hooks.reported_item) hand_on_location(dd);
  run.location_shown = true;
  show_line(dd, {ResultLineKind::AbsentLocation, up_to_zero(run.scanned_location)});
  check_page_full(dd);
}

void report_file_line(data_area::Driftdet& dd) {
  data_area::CompareRun& run = dd.command.run;
  const bool changed_mode = run.compare_mode == data_area::CompareMode::Changed;
  if (run.location_absent) {
    if (changed_mode) return;
    run.name_matched = false;
    if (!run.location_shown) {
      // After a page break: the heading again, not counted again.
      run.location_shown = true;
      show_line(dd, {ResultLineKind::LocationAgain, up_to_zero(run.scanned_location)});
    }
  } else {
    if (!changed_mode && run.name_matched) {
      run.name_matched = false;  // a changed file is no new or missing file
      return;
    }
    if (changed_mode && !run.name_matched) return;  // a new file is no changed file
    if (!run.old_loc_shown) {
      run.old_loc_shown = true;
      show_line(dd, {ResultLineKind::OldLoc, up_to_zero(run.scanned_location)});
    }
  }
  // The sizes of a changed file, read once for the item and the printed difference.
  const ChangedSizes sizes = changed_mode ? changed_sizes(dd) : ChangedSizes{};
  if (dd.hooks.reported_item) hand_on_file(dd, sizes);
  const std::span<const std::uint8_t> line = up_to_zero(dd.line_buffer);
  if (changed_mode) {
    run.name_matched = false;
    ++run.changed_count;
    const bytes::GroupedNumber difference = size_difference_text(sizes);
    show_line(dd,
              {ResultLineKind::Changed, line, std::span(difference.text).first(difference.size)});
  } else {
    ++run.file_count;
    show_line(dd, {ResultLineKind::File, line});
  }
  check_page_full(dd);
}

void draw_recorded_page(data_area::Driftdet& dd) {
  const data_area::ResultPage& page = dd.command.run.page;
  dd.command.run.header_fresh = false;  // the next page clears the screen again
  for (const data_area::RecordedLine& line : page.lines) {
    draw_line(dd.console, recorded_line(page, line));
  }
}

}  // namespace compare
