// The file search exactly as it is defined, line start after line start, for checking the fast
// search against it.
#pragma once

#include <cstdint>
#include <span>

#include "location_table/lookup_answer.h"

namespace test {

// `block` is the whole LocationTable; bytes past table_end are whatever an earlier location
// left there, and a comparison may run into them as the definition reads the block.
inline location_table::LookupAnswer plain_lookup(std::span<const std::uint8_t> block,
                                                 std::uint32_t table_end,
                                                 std::span<const std::uint8_t> line,
                                                 std::uint32_t matched_line_before) {
  location_table::LookupAnswer answer{.matched_line = matched_line_before};
  bool first_key_seen = false;
  // Position 0 and every position just behind a zero byte start a line.
  for (std::uint32_t p = 0; p < table_end; ++p) {
    if (p > 0 && block[p - 1] != 0) continue;
    for (std::size_t i = 0;; ++i) {
      if (i >= line.size() || p + i >= block.size() || block[p + i] != line[i]) break;
      if (i + 1 == 13) {
        answer.name_matched = true;
        if (!first_key_seen) answer.matched_line = p;
        first_key_seen = true;
      }
      if (line[i] == 0) {
        answer.found = true;
        return answer;
      }
    }
  }
  return answer;
}

}  // namespace test
