#include "compare/matching.h"

#include <algorithm>
#include <span>
#include <vector>

#include "compare/load_next_location.h"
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

namespace {

// The bytes of the whole lines that the ScannedFile from ListPos on has in common with the
// loaded location's lines from `from` (the start of a line in SearchBuffer) on: 0 unless the
// location's lines still stand there. Each of those scanned lines would be found in the table
// or be no file line, so none can give a result line.
std::size_t bytes_in_common(const data_area::Driftdet& dd, std::size_t from) {
  const data_area::SearchedBlock& block = dd.command.run.searched_block;
  if (!block.kept || block.fill != dd.files.search.fills || from > block.end) return 0;
  const auto searched = std::span<const std::uint8_t>(dd.search_buffer)
                            .subspan(from, static_cast<std::size_t>(block.end - from));
  return listing::whole_lines_in_common(listing::scanned_piece_rest(dd), searched);
}

// The lookups of `entries` file lines passed over, counted (and the spinner moved) as if each
// had been made.
void count_passed_lookups(data_area::Driftdet& dd, std::uint32_t entries) {
  data_area::CompareRun& run = dd.command.run;
  if (run.locations_only) return;  // no file line is looked up
  std::uint32_t lookups = run.lookup_count + entries;
  for (; lookups >= LookupsPerSpin; lookups -= LookupsPerSpin) dd.console.advance_spinner();
  run.lookup_count = static_cast<std::uint16_t>(lookups);
}

// The `same` bytes of whole scanned lines that are the table's block from `from` on, where
// `from` is the start of table line `next` (or the block's start, with `next` 0): passed over,
// the file lines among them told by the table's line ends, the lookup expected behind them.
void pass_table_lines(data_area::Driftdet& dd, std::size_t next, std::size_t from,
                      std::size_t same) {
  data_area::CompareRun& run = dd.command.run;
  const std::span<const std::uint32_t> starts = dd.lookup_index.line_starts(run.table_end);
  const std::vector<std::uint16_t>& ends = run.table_line_ends;
  // Whole lines, each ending within the piece: the reader goes on behind them. The file lines
  // among them are those of the table whose lines they are.
  dd.files.list.pos = static_cast<std::uint16_t>(dd.files.list.pos + same);
  const auto behind = static_cast<std::size_t>(
      std::upper_bound(ends.begin() + static_cast<std::ptrdiff_t>(next), ends.end(), from + same) -
      ends.begin());
  count_passed_lookups(dd, static_cast<std::uint32_t>(behind - next));
  // The lookups passed over would have left the line behind the last one passed expected.
  dd.lookup_index.expect(behind == starts.size() ? run.table_end : starts[behind]);
}

// The table's line starts and line ends, one for each line of the table.
bool table_lines_listed(const data_area::Driftdet& dd) {
  const data_area::CompareRun& run = dd.command.run;
  const std::size_t lines = dd.lookup_index.line_starts(run.table_end).size();
  return lines != 0 && lines == run.table_line_ends.size();
}

}  // namespace

void pass_identical_lines(data_area::Driftdet& dd) {
  data_area::CompareRun& run = dd.command.run;
  data_area::SearchedBlock& block = run.searched_block;
  const std::size_t same = bytes_in_common(dd, block.begin);
  if (same == 0) return;
  // Where the location differs behind these lines, its table is loaded for the lookups to come
  // anyway: loaded now, it tells the file lines passed over without their being classified
  // again. LineBuffer is free: the next line is read into it before it is used.
  if (block.deferred && !run.locations_only && block.begin + same < block.end) {
    load_deferred_lines(dd);
    if (table_lines_listed(dd)) {
      pass_table_lines(dd, 0, block.begin, same);
      return;
    }
  }
  count_passed_lookups(dd, listing::pass_scanned_lines(dd, same));
}

void pass_lines_behind_found(data_area::Driftdet& dd) {
  data_area::CompareRun& run = dd.command.run;
  if (!table_lines_listed(dd)) return;
  const std::span<const std::uint32_t> starts = dd.lookup_index.line_starts(run.table_end);
  // The line found is the one before the line expected next.
  const auto next = static_cast<std::size_t>(
      std::lower_bound(starts.begin(), starts.end(), dd.lookup_index.expected()) - starts.begin());
  if (next == 0) return;
  const std::size_t from = run.table_line_ends[next - 1];
  const std::size_t same = bytes_in_common(dd, from);
  if (same == 0) return;
  pass_table_lines(dd, next, from, same);
}

}  // namespace compare
