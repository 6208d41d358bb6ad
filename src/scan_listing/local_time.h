// Modification times as DIR writes them: MM-DD-YY and h:mma / h:mmp, in local time.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace scan_listing {

struct DosStamp {
  std::array<char, 8> date;  // MM-DD-YY
  std::array<char, 8> time;  // right-aligned, e.g. "   9:05a", "  12:40p"
};

DosStamp make_dos_stamp(std::int64_t seconds_since_epoch);

// Files of one tree share few distinct seconds; a small cache spares a local-time conversion
// per file. Every thread that reads directories keeps one.
class LocalTimeCache {
 public:
  LocalTimeCache();
  const DosStamp& stamp(std::int64_t seconds_since_epoch);

 private:
  static constexpr std::size_t Slots = 2048;
  struct Slot {
    std::int64_t seconds;
    DosStamp stamp;
  };
  std::vector<Slot> slots_;
};

}  // namespace scan_listing
