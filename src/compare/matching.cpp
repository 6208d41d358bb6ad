#include "compare/matching.h"

#include "data_area/driftdet.h"

namespace compare {
namespace {
constexpr std::uint16_t LookupsPerSpin = 200;
}

LocationStanding compare_locations(data_area::Driftdet& dd) {
  data_area::CompareRun& run = dd.command.run;
  if (run.searched_end == data_area::SearchedEnd::Exhausted) return LocationStanding::ScannedAbsent;
  const LocationStanding standing = location_order(run.scanned_location, run.searched_location);
  if (standing == LocationStanding::Same) run.location_matched = true;
  if (standing == LocationStanding::SearchedFirst) run.advance_and_retry = true;
  return standing;
}

bool look_up_file(data_area::Driftdet& dd) {
  data_area::CompareRun& run = dd.command.run;
  if (++run.lookup_count == LookupsPerSpin) {
    run.lookup_count = 0;
    dd.console.advance_spinner();
  }
  run.name_matched = false;
  if (!run.table_filled) return false;
  // The reader and classify_line leave the compacted line's length, where its zero byte is.
  const location_table::LookupAnswer answer = dd.lookup_index.look_up(
      dd.location_table.bytes(), run.table_end, dd.line_buffer, dd.files.line_length);
  run.name_matched = answer.name_matched;
  // Only a line that was not found is printed, and its size difference read from MatchedLine.
  if (answer.name_matched && !answer.found) run.matched_line = answer.matched_line;
  return answer.found;
}

}  // namespace compare
