// A fast answer to the file search of the LocationTable, the same answer as exact_lookup.
//
// The plain search tries every byte of the table as a start position, which makes a run cost
// the square of a location's size. Three ways to the same answer, cheapest first:
//   - The line expected next: snapshots list a location's files in the same order, so a
//     scanned line usually stands whole in the table right behind the last line found, or
//     one line further on when the file there was removed or changed. There it is found; the
//     search goes no further, as a found line is never printed.
//   - The exact search, for the first few lines of a table that are not the line expected:
//     a table where only a file or two changed is never indexed.
//   - An index, built once a table has missed more often. It rests on two facts: a full match
//     of a line of 13 characters or more starts with its key, and such a key holds no zero
//     byte, so wherever it occurs it lies inside one table line. The index holds every line
//     start under the hash of its 13-byte key, in table order, and a filter of every 13-byte
//     window inside a line that a key could agree with. When the filter rules the key out
//     anywhere but at line starts, the answer comes from the lines under its hash; otherwise
//     (and for lines shorter than 13 characters) this one lookup is searched exactly. A key
//     never begins with a blank (a line with a blank in column 0 is no file entry) and has
//     blanks behind the name and the extension (columns 8 and 12); a scanned line of another
//     shape is searched exactly.
//
// Its memory is sized by the lines and key-shaped windows of a table, grows with the largest
// table indexed so far and is given back by release(); each build clears only what its table
// needs.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "location_table/lookup_answer.h"

namespace compare {

class LookupIndex {
 public:
  // The table's content changed (emptied or refilled): no index, and the next line expected
  // at its start.
  void invalidate() {
    built_ = false;
    expected_ = 0;
    misses_ = 0;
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
  LookupAnswer exact(std::span<const std::uint8_t> table, std::uint32_t table_end,
                     std::span<const std::uint8_t> line, std::size_t length);
  void build(std::span<const std::uint8_t> table, std::uint32_t table_end);
  void add_line_start(const std::uint8_t* table, std::uint32_t start);
  void add_to_filter(std::uint64_t hash);
  bool may_occur_inside(std::uint64_t hash) const;

  // Open addressing: a hash tag and the line start + 1 in each used slot, 0 in a free one.
  std::unique_ptr<std::uint64_t[]> key_slots_;
  std::unique_ptr<std::uint64_t[]> filter_;
  std::size_t slot_capacity_ = 0;
  std::size_t filter_capacity_ = 0;  // in 64-bit words

  bool built_ = false;
  std::uint32_t built_end_ = 0;
  const std::uint8_t* built_table_ = nullptr;
  std::size_t slot_mask_ = 0;
  std::size_t filter_mask_ = 0;  // of word positions

  std::uint32_t expected_ = 0;  // where the line behind the last one found starts
  std::uint32_t misses_ = 0;    // lookups of this table that the expected line did not answer

  std::uint64_t expected_hits_ = 0;
  std::uint64_t exact_lookups_ = 0;
  std::uint64_t builds_ = 0;
};

}  // namespace compare
