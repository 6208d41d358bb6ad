#include "location_table/exact_lookup.h"

#include <cstring>

namespace location_table {

std::size_t text_length(std::span<const std::uint8_t> text) {
  const void* zero = std::memchr(text.data(), 0, text.size());
  return zero == nullptr ? text.size() : static_cast<const std::uint8_t*>(zero) - text.data();
}

ExactAnswer exact_search(std::span<const std::uint8_t> table, std::uint32_t table_end,
                         std::span<const std::uint8_t> line, std::size_t length) {
  ExactAnswer exact;
  const std::uint8_t* data = table.data();
  // Only a line of 12 characters or more has 13 bytes to agree (the 13th may be its zero).
  const bool has_key = length + 1 >= KeyBytes;
  for (std::uint32_t start = 0; start < table_end;) {
    const void* zero = std::memchr(data + start, 0, table_end - start);
    if (zero == nullptr) break;
    const auto here = static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - data) -
                      start;  // the table line's length
    if (has_key && here + 1 >= KeyBytes && !exact.answer.name_matched &&
        std::memcmp(data + start, line.data(), KeyBytes) == 0) {
      exact.answer.name_matched = true;
      exact.answer.matched_line = start;
    }
    const auto end = static_cast<std::uint32_t>(start + here + 1);
    if (here == length && std::memcmp(data + start, line.data(), length) == 0) {
      exact.answer.found = true;
      exact.match_end = end;
      return exact;
    }
    start = end;
  }
  return exact;
}

}  // namespace location_table
