#include "location_table/exact_lookup.h"

#include <cstring>

#include "bytes/chunk.h"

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

ExactAnswer exact_search(std::span<const std::uint8_t> table, std::uint32_t table_end,
                         std::span<const std::uint32_t> starts, std::span<const std::uint8_t> line,
                         std::size_t length) {
  ExactAnswer exact;
  const std::uint8_t* data = table.data();
  const bool has_key = length + 1 >= KeyBytes;
  // A line of 7 characters or more agrees with a table line in its first 8 bytes (its zero
  // byte may be the 8th) whenever it matches it by key or in whole: a table line whose first
  // 8 bytes differ is passed over without more. Those 8 bytes lie inside the table.
  constexpr std::size_t WordBytes = 8;
  const bool by_word = length + 1 >= WordBytes;
  const std::uint64_t first_word = by_word ? bytes::load_word(line.data()) : 0;
  const std::size_t count = starts.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t start = starts[i];
    const std::uint32_t end = i + 1 < count ? starts[i + 1] : table_end;
    if (by_word && start + WordBytes <= table_end && bytes::load_word(data + start) != first_word) {
      continue;
    }
    const std::size_t here = end - start - 1;  // the table line's length
    if (has_key && here + 1 >= KeyBytes && !exact.answer.name_matched &&
        std::memcmp(data + start, line.data(), KeyBytes) == 0) {
      exact.answer.name_matched = true;
      exact.answer.matched_line = start;
    }
    if (here == length && std::memcmp(data + start, line.data(), length) == 0) {
      exact.answer.found = true;
      exact.match_end = end;
      return exact;
    }
  }
  return exact;
}

}  // namespace location_table
