// Generated pairs of reference files for the comparison benchmark: an older and a newer
// snapshot of one tree, in reference form and in the location order, with a share of the
// files changed, added or removed between them.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct PairShape {
  std::uint64_t files = 10000;  // files of the older snapshot
  std::uint32_t files_per_location = 45;
  std::uint32_t locations_per_top = 10;  // sub-directories under each top directory
  double changed = 0.01, added = 0.01, removed = 0.01;
  bool long_names = false;  // a long name after the time of each file line, as scantree writes
  bool malformed = false;   // column 12, the blank behind the extension, holds a character
  std::uint32_t seed = 1;
};

struct PairCounts {
  std::uint64_t locations = 0;
  std::uint64_t changed = 0, added = 0, removed = 0;
};

// Writes both files; the newer may be empty of differences when all shares are 0.
PairCounts write_pair(const std::string& older_path, const std::string& newer_path,
                      const PairShape& shape);

}  // namespace bench
