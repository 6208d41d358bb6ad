#include "compare/result_lines.h"

#include "compare/check_page_full.h"
#include "compare/size_difference.h"
#include "data_area/driftdet.h"
#include "data_area/result_header.h"

namespace compare {
namespace {
using namespace console::literals;

constexpr std::uint8_t FileAttribute = 0x0E;     // yellow
constexpr std::uint8_t ChangedAttribute = 0x0D;  // light magenta

}  // namespace

void report_absent_location(data_area::Driftdet& dd) {
  CompareRun& run = dd.command.run;
  if (run.compare_mode == CompareMode::Changed) return;
  ++run.location_count;
  run.location_shown = true;
  dd.console.set_text_attribute(LocationAttribute);
  dd.console.print_inline("{KEEP}"_text);
  dd.console.print_glyphs(run.scanned_location);
  dd.console.print_inline("{A0E}{NL}{KEEP}"_text);
  check_page_full(dd);
}

void report_file_line(data_area::Driftdet& dd) {
  CompareRun& run = dd.command.run;
  console::Console& c = dd.console;
  const bool changed_mode = run.compare_mode == CompareMode::Changed;
  if (run.location_absent) {
    if (changed_mode) return;
    run.name_matched = false;
    if (!run.location_shown) {
      // After a page break: the heading again, not counted again.
      run.location_shown = true;
      c.set_text_attribute(LocationAttribute);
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
      c.set_text_attribute(OldLocAttribute);
      c.print_inline("Old LOC {KEEP}"_text);
      c.print_glyphs(run.scanned_location);
      c.print_inline("{NL}{A0E}{KEEP}"_text);
    }
  }
  if (changed_mode) {
    run.name_matched = false;
    ++run.changed_count;
    c.set_text_attribute(ChangedAttribute);
  } else {
    ++run.file_count;
    c.set_text_attribute(FileAttribute);
  }
  c.print_glyphs(dd.line_buffer);
  if (changed_mode) print_size_difference(dd);
  c.print_inline("{A0E}{NL}{KEEP}"_text);
  check_page_full(dd);
}

}  // namespace compare
