// What a file lookup in the LocationTable finds.
#pragma once

#include <cstdint>

namespace compare {

struct LookupAnswer {
  bool found = false;         // the whole scanned line, with its zero byte, is in the table
  bool name_matched = false;  // NameMatched: the line's 13-byte key agreed somewhere
  // MatchedLine: where the first 13-byte agreement begins; only meaningful with
  // name_matched (the caller keeps its earlier value otherwise).
  std::uint32_t matched_line = 0;
  friend bool operator==(const LookupAnswer&, const LookupAnswer&) = default;
};

}  // namespace compare
