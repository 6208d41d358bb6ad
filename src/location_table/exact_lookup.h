// The file search of the LocationTable in its plain form: every byte position of the table
// is a start position, not only the starts of lines.
#pragma once

#include <cstdint>
#include <span>

#include "location_table/lookup_answer.h"

namespace compare {

// The scanned line's key: columns 0 to 12 (name, blank, extension, blank).
inline constexpr std::size_t KeyBytes = 13;

struct ExactAnswer {
  LookupAnswer answer;
  // With answer.found: where the first full match ends, just past its zero byte, which is
  // where a table line ends.
  std::uint32_t match_end = 0;
};

// Searches table[0, table_end) for the line of `length` characters and its zero byte
// (line[length] is 0). At a start position the line is compared byte by byte: 13 agreeing
// bytes are a name match (the first such position is MatchedLine), an agreeing zero byte a
// full match. table_end > 0 and the byte before it is the zero that ends the table's last
// line.
ExactAnswer exact_search(std::span<const std::uint8_t> table, std::uint32_t table_end,
                         std::span<const std::uint8_t> line, std::size_t length);
inline LookupAnswer exact_lookup(std::span<const std::uint8_t> table, std::uint32_t table_end,
                                 std::span<const std::uint8_t> line, std::size_t length) {
  return exact_search(table, table_end, line, length).answer;
}

// The length of a zero-terminated text (the span's size when it has no zero).
std::size_t text_length(std::span<const std::uint8_t> text);

}  // namespace compare
