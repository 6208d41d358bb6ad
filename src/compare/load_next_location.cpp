#include "compare/load_next_location.h"

#include <algorithm>
#include <cstring>

#include "compare/order_check.h"
#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"
#include "listing/line_format.h"
#include "listing/search_channel.h"
#include "location_table/exact_lookup.h"

namespace compare {
namespace {
using namespace console::literals;

[[noreturn]] void table_overflow(data_area::Driftdet& dd) {
  dd.command.run.table_overflowed = true;
  dd.console.beep();
  dd.console.print_inline("{A0C}Over 4,500 (apx) files in a dir. {KEEP}"_text);
  dd.console.press_a_key();
  data_area::return_to_menu();
}

// The FileEntry in LineBuffer, with its zero byte, at TableEnd. The table grows for a line
// that does not fit; only when the memory cannot be had does the run end.
void store_line(data_area::Driftdet& dd) {
  data_area::CompareRun& run = dd.command.run;
  const std::size_t length = dd.files.line_length;  // of the compacted entry, up to its zero
  if (!dd.location_table.make_room(std::uint64_t{run.table_end} + length + 1)) {
    table_overflow(dd);
  }
  const std::span<std::uint8_t> table = dd.location_table.bytes();
  std::memcpy(table.data() + run.table_end, dd.line_buffer.data(), length);
  table[run.table_end + length] = 0;
  run.table_end += static_cast<std::uint32_t>(length + 1);
  run.table_filled = true;
  dd.lookup_index.invalidate();
}

data_area::SearchedEnd next_end_state(data_area::SearchedEnd state) {
  return state == data_area::SearchedEnd::Reading ? data_area::SearchedEnd::LastLoaded
                                                  : data_area::SearchedEnd::Exhausted;
}

}  // namespace

void copy_location(std::span<const std::uint8_t> line, data_area::LocationText& location) {
  const std::size_t length = location_table::text_length(line);
  const std::size_t column = listing::LocationColumn;
  const std::size_t size =
      length > column ? std::min(length - column, data_area::LocationBytes - 1) : 0;
  std::copy_n(line.begin() + static_cast<std::ptrdiff_t>(std::min(column, length)), size,
              location.begin());
  location[size] = 0;
}

LoadAnswer load_next_location(data_area::Driftdet& dd) {
  data_area::CompareRun& run = dd.command.run;
  for (;;) {
    if (run.searched_end == data_area::SearchedEnd::Reading) {
      run.table_end = 0;
      run.table_filled = false;
      dd.lookup_index.invalidate();
    }
    if (run.pending_location[0] != 0) run.searched_location = run.pending_location;
    for (;;) {
      if (!listing::read_searched_line(dd)) {
        if (run.searched_end != data_area::SearchedEnd::Exhausted) {
          run.searched_end = next_end_state(run.searched_end);
        }
        return LoadAnswer::End;
      }
      const listing::LineKind kind =
          listing::classify_line(dd.line_buffer, dd.files.line_length, false);
      if (kind == listing::LineKind::Skip) continue;
      if (kind == listing::LineKind::FileEntry) {
        store_line(dd);
        continue;
      }
      if (run.refuse_out_of_order) {
        data_area::LocationText next{};
        copy_location(dd.line_buffer, next);
        check_location_order(dd, run.pending_location, next, data_area::OutOfOrder::SearchedFile);
      }
      copy_location(dd.line_buffer, run.pending_location);
      if (run.searched_location[0] != 0) return LoadAnswer::Loaded;
      // The SearchedFile's first header: lines before it are dropped, and it is loaded next.
      break;
    }
  }
}

}  // namespace compare
