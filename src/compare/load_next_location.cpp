#include "compare/load_next_location.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "bytes/chunk.h"
#include "bytes/line_ends.h"
#include "bytes/same_bytes.h"
#include "compare/order_check.h"
#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"
#include "listing/line_format.h"
#include "listing/piece_lines.h"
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
  dd.lookup_index.stored(run.table_end, length);
  run.table_line_ends.push_back(dd.files.search.pos);
  run.table_end += static_cast<std::uint32_t>(length + 1);
  run.table_filled = true;
}

// Where a line of the usual form stands in the table: every byte the tests of its form look at
// lie within this many bytes of its start, and it is copied as a whole window.
constexpr std::size_t Window = 64;

// The line at SearchPos into the table from where it stands in SearchBuffer, when it is a short
// file line in reference form without a CR or zero byte in its text: the very bytes reading it
// into LineBuffer and classifying it would store. False, with nothing done, for any other line.
bool store_line_in_place(data_area::Driftdet& dd, std::size_t end) {
  const std::size_t at = dd.files.search.pos;
  if (at + Window > dd.search_buffer.size()) return false;
  // Its LF within the window, one look at the marks.
  const std::uint64_t lfs = dd.search_marks.lfs_from(at);
  if (lfs == 0) return false;
  const std::size_t lf = at + static_cast<std::size_t>(std::countr_zero(lfs));
  if (lf >= end) return false;
  const std::uint8_t* text = dd.search_buffer.data() + at;
  const std::size_t length = lf > at && text[lf - at - 1] == bytes::Cr ? lf - at - 1 : lf - at;
  if ((dd.search_marks.ends_from(at) & ((std::uint64_t{1} << length) - 1)) != 0) return false;
  // No line shorter than the reference form's time is in it; with that known first, the tests
  // of kind_of on the line's length fall away.
  if (length < listing::detail::TimeColumn + 3 ||
      listing::kind_of(text, length) != listing::LineKind::FileEntry ||
      !listing::detail::in_reference_form(text, length)) {
    return false;
  }
  data_area::CompareRun& run = dd.command.run;
  // A window of room behind the table's end is room for the line and its zero byte.
  if (dd.location_table.bytes().size() - run.table_end < Window &&
      !dd.location_table.make_room(std::uint64_t{run.table_end} + length + 1)) {
    table_overflow(dd);
  }
  const std::span<std::uint8_t> table = dd.location_table.bytes();
  std::uint8_t* to = table.data() + run.table_end;
  if (table.size() - run.table_end >= Window) {
    // The whole window in four moves; what lands behind the line is free room.
    bytes::copy_chunks(to, text, Window);
  } else {
    std::memcpy(to, text, length);
  }
  to[length] = 0;
  dd.files.search.pos = static_cast<std::uint16_t>(lf + 1);
  dd.lookup_index.stored(run.table_end, length);
  run.table_line_ends.push_back(dd.files.search.pos);
  run.table_end += static_cast<std::uint32_t>(length + 1);
  run.table_filled = true;
  return true;
}

// Where the first location header from SearchPos on starts in the piece in SearchBuffer, when
// the piece holds every line up to it and the header itself whole.
std::optional<std::uint16_t> header_in_piece(const data_area::Driftdet& dd) {
  const std::size_t end = dd.files.search.end;
  for (std::size_t at = dd.files.search.pos; at < end;) {
    // Only a line with an 'i' in column 1 can head a location.
    if (at + 1 < end && dd.search_buffer[at + 1] == 'i') {
      const auto line = listing::piece_line(dd.search_buffer, dd.search_marks, at, end);
      if (!line) return std::nullopt;
      if (line->kind == listing::LineKind::LocationHeader) return static_cast<std::uint16_t>(at);
    }
    const std::size_t lf = listing::next_lf(dd.search_marks, at, end);
    if (lf == end) return std::nullopt;
    at = lf + 1;
  }
  return std::nullopt;
}

// The header in LineBuffer becomes PendingLocation.
void take_next_location(data_area::Driftdet& dd) {
  take_location(dd, dd.command.run.pending_location, data_area::OutOfOrder::SearchedFile);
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
      run.table_line_ends.clear();
      run.table_filled = false;
      dd.lookup_index.invalidate();
    }
    if (run.pending_location[0] != 0) run.searched_location = run.pending_location;
    data_area::SearchedBlock& block = run.searched_block;
    block = {.fill = dd.files.search.fills, .begin = dd.files.search.pos};
    if (run.searched_end == data_area::SearchedEnd::Reading) {
      if (const auto header = header_in_piece(dd)) {
        block.kept = true;
        block.deferred = true;
        block.end = *header;
        dd.files.search.pos = *header;
        listing::read_searched_line(dd);  // whole in the piece: no refill
        take_next_location(dd);
        if (run.searched_location[0] != 0) return LoadAnswer::Loaded;
        continue;  // the first header: the lines before it are dropped
      }
    }
    for (;;) {
      const std::uint16_t line_begin = dd.files.search.pos;
      if (!listing::read_searched_line(dd)) {
        block.kept = false;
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
      block.end = line_begin;
      block.kept = block.fill == dd.files.search.fills;
      take_next_location(dd);
      if (run.searched_location[0] != 0) return LoadAnswer::Loaded;
      // The SearchedFile's first header: lines before it are dropped, and it is loaded next.
      break;
    }
  }
}

void load_deferred_lines(data_area::Driftdet& dd) {
  data_area::SearchedBlock& block = dd.command.run.searched_block;
  if (!block.deferred) return;
  block.deferred = false;
  const std::uint16_t resume = dd.files.search.pos;
  dd.files.search.pos = block.begin;
  // Every line up to the next header stands whole in the piece: nothing is read again.
  while (dd.files.search.pos < block.end) {
    if (store_line_in_place(dd, block.end)) continue;
    listing::read_searched_line(dd);
    if (listing::classify_line(dd.line_buffer, dd.files.line_length, false) ==
        listing::LineKind::FileEntry) {
      store_line(dd);
    }
  }
  dd.files.search.pos = resume;
}

}  // namespace compare
