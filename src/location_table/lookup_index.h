// A fast answer to the file search of the LocationTable, the same answer as exact_lookup.
//
// The plain search tries every byte of the table as a start position, which makes a run cost
// the square of a location's size. The index rests on two facts: a full match of a line of
// 13 characters or more starts with its key, and such a key holds no zero byte, so wherever
// it occurs it lies inside one table line. So, built once per loaded location at its first
// lookup:
//   - a hash set of the whole lines, and a map from each 13-byte key at a line start to the
//     first line that starts with it;
//   - a filter of every 13-byte window that starts inside a line, not at its start.
// When the filter rules out the key anywhere but at line starts, the answer comes from the
// two maps; otherwise (and for lines shorter than 13 characters) this one lookup falls back
// to the exact search. Only windows that a file line's key could agree with go into the
// filter: a key never begins with a blank (a line with a blank in column 0 is no file entry)
// and has blanks behind the name and the extension (columns 8 and 12); a scanned line of
// another shape is searched exactly.
//
// Its memory is sized by the lines and key-shaped windows of a table, grows with the largest
// table built so far and is given back by release(); each build clears only what its table
// needs.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "location_table/lookup_answer.h"

namespace compare {

class LookupIndex {
 public:
  // The table's content changed (emptied or refilled): build again at the next lookup.
  void invalidate() { built_ = false; }
  // Gives the memory back; the next lookup builds afresh.
  void release();

  // The answer of exact_lookup(table, table_end, line). table_end > 0, the table's last
  // line ends with a zero byte before table_end, and table_end is at most table.size().
  LookupAnswer look_up(std::span<const std::uint8_t> table, std::uint32_t table_end,
                       std::span<const std::uint8_t> line);

  // How many lookups fell back to the exact search (for tests).
  std::uint64_t exact_lookups() const { return exact_lookups_; }

 private:
  void build(std::span<const std::uint8_t> table, std::uint32_t table_end);
  void add_line(const std::uint8_t* table, std::uint32_t start, std::uint32_t length);
  void add_to_filter(std::uint64_t hash);
  bool may_occur_inside(std::uint64_t hash) const;

  // Open addressing: a hash tag and the line start + 1 in each used slot, 0 in a free one.
  std::unique_ptr<std::uint64_t[]> line_slots_;
  std::unique_ptr<std::uint64_t[]> key_slots_;
  std::unique_ptr<std::uint64_t[]> filter_;
  std::size_t slot_capacity_ = 0;    // of each slot array
  std::size_t filter_capacity_ = 0;  // in 64-bit words

  bool built_ = false;
  std::uint32_t built_end_ = 0;
  const std::uint8_t* built_table_ = nullptr;
  std::size_t slot_mask_ = 0;
  std::size_t filter_mask_ = 0;  // of word positions
  std::uint64_t exact_lookups_ = 0;
};

}  // namespace compare
