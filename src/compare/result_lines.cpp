#include "compare/result_lines.h"

#include <algorithm>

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

std::span<const std::uint8_t> up_to_zero(std::span<const std::uint8_t> text) {
  return text.first(static_cast<std::size_t>(std::ranges::find(text, 0) - text.begin()));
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

}  // namespace

void report_absent_location(data_area::Driftdet& dd) {
  data_area::CompareRun& run = dd.command.run;
  if (run.compare_mode == data_area::CompareMode::Changed) return;
  ++run.location_count;
  if (dd.hooks.reported_item) hand_on_location(dd);
  run.location_shown = true;
  dd.console.set_text_attribute(data_area::LocationAttribute);
  dd.console.print_inline("{KEEP}"_text);
  dd.console.print_glyphs(run.scanned_location);
  dd.console.print_inline("{A0E}{NL}{KEEP}"_text);
  check_page_full(dd);
}

void report_file_line(data_area::Driftdet& dd) {
  data_area::CompareRun& run = dd.command.run;
  console::Console& c = dd.console;
  const bool changed_mode = run.compare_mode == data_area::CompareMode::Changed;
  if (run.location_absent) {
    if (changed_mode) return;
    run.name_matched = false;
    if (!run.location_shown) {
      // After a page break: the heading again, not counted again.
      run.location_shown = true;
      c.set_text_attribute(data_area::LocationAttribute);
      c.print_glyphs(run.scanned_location);
      c.print_inline("{NL}{A0E}{KEEP}"_text);
    }
  } else {
    if (!changed_mode && run.name_matched) {
      run.name_matched = false;  // a changed file is no new or missing file
      return;
    }
    if (changed_mode && !run.name_matched) return;  // a new file is no changed file
    if (!run.old_loc_shown) {
      run.old_loc_shown = true;
      c.set_text_attribute(data_area::OldLocAttribute);
      c.print_inline("Old LOC {KEEP}"_text);
      c.print_glyphs(run.scanned_location);
      c.print_inline("{NL}{A0E}{KEEP}"_text);
    }
  }
  // The sizes of a changed file, read once for the item and the printed difference.
  const ChangedSizes sizes = changed_mode ? changed_sizes(dd) : ChangedSizes{};
  if (dd.hooks.reported_item) hand_on_file(dd, sizes);
  if (changed_mode) {
    run.name_matched = false;
    ++run.changed_count;
    c.set_text_attribute(ChangedAttribute);
  } else {
    ++run.file_count;
    c.set_text_attribute(FileAttribute);
  }
  c.print_glyphs(dd.line_buffer);
  if (changed_mode) print_size_difference(dd.console, sizes);
  c.print_inline("{A0E}{NL}{KEEP}"_text);
  check_page_full(dd);
}

}  // namespace compare
