// The file search of the LocationTable in its plain form: the lines of the table one after
// the other, from its first.
#pragma once

#include <cstdint>
#include <span>

#include "location_table/lookup_answer.h"

namespace location_table {

// The scanned line's key: columns 0 to 12 (name, blank, extension, blank).
inline constexpr std::size_t KeyBytes = 13;

struct ExactAnswer {
  LookupAnswer answer;
  // With answer.found: just past the zero byte of the table line found.
  std::uint32_t match_end = 0;
};

// Searches the lines of table[0, table_end) for the line of `length` characters and its zero
// byte (line[length] is 0). Only a table line's start is compared with the line's start, never
// a place inside a line: a key found inside another line would name another file. A table
// line whose first 13 bytes agree is a name match (the first such line is MatchedLine), one
// that agrees with the whole line and its zero byte a full match. A line of fewer than 12
// characters never matches by name. table_end > 0 and the byte before it is the zero that
// ends the table's last line.
ExactAnswer exact_search(std::span<const std::uint8_t> table, std::uint32_t table_end,
                         std::span<const std::uint8_t> line, std::size_t length);
// The same answer from the starts of the table's lines, in order: starts[0] is 0, and each
// line ends with its zero byte where the next starts, the last one at table_end. No zero byte
// is looked for.
ExactAnswer exact_search(std::span<const std::uint8_t> table, std::uint32_t table_end,
                         std::span<const std::uint32_t> starts, std::span<const std::uint8_t> line,
                         std::size_t length);
inline LookupAnswer exact_lookup(std::span<const std::uint8_t> table, std::uint32_t table_end,
                                 std::span<const std::uint8_t> line, std::size_t length) {
  return exact_search(table, table_end, line, length).answer;
}

// The length of a zero-terminated text (the span's size when it has no zero).
std::size_t text_length(std::span<const std::uint8_t> text);

}  // namespace location_table
