// The rows kept of the directories done: the drifted ones, largest difference in bytes first,
// then more drifted files first, then the location order; at most TOP of them, at most DEPTH
// below the top. The top is known only at the end of the walk (it can rise when a location
// lies outside it), so the best TOP rows of each depth are kept: whichever depths end up
// within DEPTH, the best TOP among them are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "commands/directory_stack.h"
#include "commands/growth_totals.h"

namespace commands {

class RowSelection {
 public:
  // top 0: every drifted directory.
  RowSelection(std::size_t top, std::optional<std::uint32_t> depth);

  void offer(const DoneDirectory& directory);

  // The rows in their order, with depths below the top at `top_depth`.
  std::vector<GrowthRow> take(std::uint32_t top_depth);

 private:
  struct Candidate {
    GrowthRow row;  // its depth below the root until taken
    std::uint64_t order;
  };
  static bool better(const Candidate& a, const Candidate& b);
  std::vector<Candidate>& heap_for(std::uint32_t depth);

  std::size_t top_;
  std::optional<std::uint32_t> depth_;
  // One heap for every depth below the root when DEPTH is given, else one for all; the worst
  // row of each on its front. With TOP 0 every row is kept, in the order offered.
  std::vector<std::vector<Candidate>> heaps_;
};

}  // namespace commands
