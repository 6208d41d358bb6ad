#include "compare/matching.h"

#include <span>

#include "data_area/driftdet.h"
#include "listing/list_channel.h"
#include "listing/piece_lines.h"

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

void pass_identical_lines(data_area::Driftdet& dd) {
  data_area::CompareRun& run = dd.command.run;
  const data_area::SearchedBlock& block = run.searched_block;
  if (!block.kept || block.fill != dd.files.search.fills) return;
  const auto searched =
      std::span<const std::uint8_t>(dd.search_buffer)
          .subspan(block.begin, static_cast<std::size_t>(block.end - block.begin));
  const std::size_t same =
      listing::whole_lines_in_common(listing::scanned_piece_rest(dd), searched);
  if (same == 0) return;
  const std::uint32_t entries = listing::pass_scanned_lines(dd, same);
  if (run.locations_only) return;  // no file line is looked up
  std::uint32_t lookups = run.lookup_count + entries;
  for (; lookups >= LookupsPerSpin; lookups -= LookupsPerSpin) dd.console.advance_spinner();
  run.lookup_count = static_cast<std::uint16_t>(lookups);
}

}  // namespace compare
