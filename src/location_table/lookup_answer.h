// What a file lookup in the LocationTable finds.
#pragma once

#include <cstdint>

namespace location_table {

struct LookupAnswer {
  bool found = false;         // the whole scanned line, with its zero byte, is in the table
  bool name_matched = false;  // the line's 13-byte key agreed somewhere
  // MatchedLine: where the first 13-byte agreement begins; only meaningful with name_matched
  // on a line that was not found (the caller keeps its earlier value otherwise): a found line
  // is never printed, so where its key first stands is not looked for.
  std::uint32_t matched_line = 0;
  friend bool operator==(const LookupAnswer&, const LookupAnswer&) = default;
};

}  // namespace location_table
