#include "compare/merge_loop.h"

#include "compare/load_next_location.h"
#include "compare/matching.h"
#include "compare/order_check.h"
#include "compare/result_lines.h"
#include "data_area/driftdet.h"
#include "listing/line_format.h"
#include "listing/list_channel.h"

namespace compare {
namespace {

enum class Step : std::uint8_t { Advance, NextLine, Compare };

void file_entry(data_area::Driftdet& dd) {
  data_area::CompareRun& run = dd.command.run;
  if (run.locations_only) return;
  if (run.searched_block.deferred && !run.location_absent) {
    // The first line to look up in this location: the table is loaded under it.
    const auto line = dd.line_buffer;
    const std::uint16_t length = dd.files.line_length;
    load_deferred_lines(dd);
    dd.line_buffer = line;
    dd.files.line_length = length;
  }
  if (run.location_absent) {
    report_file_line(dd);
    return;
  }
  const std::uint32_t expected = dd.lookup_index.expected();
  if (!look_up_file(dd)) {
    run.lookup_missed = true;
    report_file_line(dd);
    return;
  }
  // Behind a line that was not found, or one found elsewhere than where the line expected
  // stood (lines were removed there), the lines may agree again.
  if (run.lookup_missed || dd.lookup_index.expected() != expected + dd.files.line_length + 1u) {
    run.lookup_missed = false;
    pass_lines_behind_found(dd);
  }
}

}  // namespace

void merge_loop(data_area::Driftdet& dd) {
  data_area::CompareRun& run = dd.command.run;
  Step step = Step::Advance;
  for (;;) {
    switch (step) {
      case Step::Advance:
        run.location_matched = false;
        load_next_location(dd);  // SearchedEnd carries its end report
        if (run.advance_and_retry) {
          run.advance_and_retry = false;
          step = Step::Compare;
        } else {
          step = Step::NextLine;
        }
        break;

      case Step::NextLine: {
        if (!listing::read_scanned_line(dd, false)) return;
        const listing::LineKind kind =
            listing::classify_line(dd.line_buffer, dd.files.line_length, false);
        if (kind == listing::LineKind::Skip) break;
        if (kind == listing::LineKind::FileEntry) {
          file_entry(dd);
          break;
        }
        run.location_shown = false;
        run.old_loc_shown = false;
        // Before the SearchedFile is read again: both readers share LineBuffer.
        take_location(dd, run.scanned_location, data_area::OutOfOrder::ScannedFile);
        if (run.location_matched) {
          run.location_matched = false;
          load_next_location(dd);
        }
        step = Step::Compare;
        break;
      }

      case Step::Compare:
        run.location_absent = false;
        switch (compare_locations(dd)) {
          case LocationStanding::Same:
            pass_identical_lines(dd);
            step = Step::NextLine;
            break;
          case LocationStanding::SearchedFirst:
            step = Step::Advance;
            break;
          case LocationStanding::ScannedAbsent:
            run.location_absent = true;
            report_absent_location(dd);
            step = Step::NextLine;
            break;
        }
        break;
    }
  }
}

}  // namespace compare
