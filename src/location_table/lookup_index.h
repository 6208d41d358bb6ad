// A fast answer to the file search of the LocationTable, the same answer as exact_lookup.
//
// A line matches only at the start of a table line, so the search is a question about the
// table's lines alone. Three ways to the same answer, cheapest first:
//   - The line expected next: snapshots list a location's files in the same order, so a
//     scanned line usually stands whole in the table right behind the last line found, or
//     one line further on when the file there was removed or changed. There it is found; the
//     search goes no further, as a found line is never printed.
//   - The exact search, for the first few lines of a table that are not the line expected:
//     a table where only a file or two changed is never indexed.
//   - An index of the table's line starts, built once a table has missed more often: each
//     distinct key (the first 13 bytes of a line of 12 characters or more) with the first line
//     that has it; and, for the keys of several lines and for lines too short for a key, each
//     distinct whole line with where it stands. A lookup reads the slots under one hash or two
//     and nothing else, whatever the lines hold: many lines with one key, or one line many
//     times over, cost no more than other lines, so no table makes a comparison cost more
//     than its lines.
//
// The exact search and the index read the table's line starts from a list when the table was
// filled through stored(), line after line from its start; any other table is searched for
// its zero bytes.
//
// Its memory is sized by the lines of a table (32 bytes a line, 4 more for the list), grows with
// the largest table indexed so far and is given back by release(); each build clears only what its
// table needs.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "location_table/lookup_answer.h"

namespace location_table {

class LookupIndex {
 public:
  // The table's content changed (emptied or refilled): no index, no list of its line starts,
  // and the next line expected at its start.
  void invalidate() {
    listed_ = 0;
    starts_end_ = 0;
    changed();
  }
  // A line of `length` characters and its zero byte were put at `start`, the table's end
  // until now, which makes a table from position 0 on: the content changed as with
  // invalidate(), and the line's start is listed. A line put anywhere else (not behind the
  // last one listed) leaves the table without a list until it is emptied.
  void stored(std::uint32_t start, std::size_t length) {
    changed();
    if (start != starts_end_) {  // starts_end_ is 0 while nothing is listed
      if (start != 0) {
        invalidate();
        return;
      }
      listed_ = 0;
    }
    // It runs for every line a table is filled with: the growth of the list stays out of line.
    if (listed_ == starts_.size()) [[unlikely]]
      grow_list();
    starts_[listed_++] = start;
    starts_end_ = static_cast<std::uint32_t>(start + length + 1);
  }
  // Where the line expected next starts (or the table's end). expect() moves it to `start`,
  // which must be the start of a table line or the table's end: the lookups of the lines in
  // between were passed over.
  std::uint32_t expected() const { return expected_; }
  void expect(std::uint32_t start) { expected_ = start; }

  // The starts of the lines of the table that ends at `table_end`, as stored() listed them;
  // none when it did not list them all.
  std::span<const std::uint32_t> line_starts(std::uint32_t table_end) const {
    if (!starts_listed(table_end)) return {};
    return listed();
  }

  // Gives the memory back; the next lookup builds afresh.
  void release();

  // The answer of exact_lookup(table, table_end, line, length); line[length] is 0. table_end
  // > 0, the table's last line ends with a zero byte before table_end, and table_end is at
  // most table.size(). A found line's matched_line is not looked for.
  LookupAnswer look_up(std::span<const std::uint8_t> table, std::uint32_t table_end,
                       std::span<const std::uint8_t> line, std::size_t length);

  // How the lookups were answered (for tests and benchmarks).
  std::uint64_t expected_hits() const { return expected_hits_; }
  std::uint64_t exact_lookups() const { return exact_lookups_; }
  std::uint64_t builds() const { return builds_; }

 private:
  void changed() {
    built_ = false;
    expected_ = 0;
    misses_ = 0;
  }
  // The list of line starts answers for a table that ends at `table_end`.
  bool starts_listed(std::uint32_t table_end) const {
    return listed_ != 0 && starts_end_ == table_end;
  }
  std::span<const std::uint32_t> listed() const { return std::span(starts_).first(listed_); }
  void grow_list();
  void add_listed_lines(const std::uint8_t* table, std::uint32_t table_end);
  LookupAnswer exact(std::span<const std::uint8_t> table, std::uint32_t table_end,
                     std::span<const std::uint8_t> line, std::size_t length);
  void build(std::span<const std::uint8_t> table, std::uint32_t table_end);
  void add_line(const std::uint8_t* table, std::uint32_t start, std::size_t length);
  void add_whole_line(const std::uint8_t* table, std::uint32_t start, std::size_t length);

  // Open addressing: a hash tag and the line start + 1 in each used slot, 0 in a free one.
  // Keys and whole lines each have `slot_capacity_` slots.
  std::unique_ptr<std::uint64_t[]> key_slots_;
  std::unique_ptr<std::uint64_t[]> line_slots_;
  std::size_t slot_capacity_ = 0;

  std::vector<std::uint32_t> starts_;  // of the table's lines, in order: the first listed_ of it
  std::size_t listed_ = 0;
  std::uint32_t starts_end_ = 0;  // just past the last listed line's zero byte; 0: no list

  bool built_ = false;
  std::uint32_t built_end_ = 0;
  const std::uint8_t* built_table_ = nullptr;
  std::size_t slot_mask_ = 0;

  std::uint32_t expected_ = 0;  // where the line behind the last one found starts
  std::uint32_t misses_ = 0;    // lookups of this table that the expected line did not answer

  std::uint64_t expected_hits_ = 0;
  std::uint64_t exact_lookups_ = 0;
  std::uint64_t builds_ = 0;
};

}  // namespace location_table
