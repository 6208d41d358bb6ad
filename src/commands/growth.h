// Where the space went between two snapshots: per directory, the totals of its whole subtree
// in each (bytes, files, and files new, missing and changed by the comparison's rules), in one
// pass over each file in the comparison's merge order. Memory follows the depth of the tree,
// the rows kept and the largest location, never the size of the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/growth_totals.h"

namespace commands {

struct GrowthOptions {
  std::size_t top = 20;                // drifted rows kept after the top; 0 keeps all
  std::optional<std::uint32_t> depth;  // at most this many levels below the top
};

enum class GrowthFile : std::uint8_t { Older, Newer };

struct GrowthFailure {
  enum class Kind : std::uint8_t {
    Read,        // `error` is the errno of the failed read
    OutOfOrder,  // `location` (as listed) goes backwards in the location order, after `after`
  };
  Kind kind = Kind::Read;
  GrowthFile file = GrowthFile::Older;
  int error = 0;
  std::string location;
  std::string after;
};

struct Growth {
  // The top first (the deepest directory every location of both files lies in), then the
  // drifted directories in their order. Empty after a failure.
  std::vector<GrowthRow> rows;
  std::optional<GrowthFailure> failure;

  bool drifted() const { return !rows.empty() && rows.front().totals.drifted(); }
};

// Reads both descriptors from where they stand to their end; they stay the caller's.
Growth measure_growth(int older, int newer, const GrowthOptions& options);

}  // namespace commands
