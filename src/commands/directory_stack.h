// The directories open while two snapshots are walked in the location order: the chain from
// the root to the current location. A location's order is a depth-first walk, so a directory
// is done when a location outside it arrives; its totals then go to its parent. Only the chain
// is held, never the tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "commands/growth_totals.h"

namespace commands {

// A directory done: its location, its depth below the root (the root is a virtual directory
// above every location, at depth 0), its place in the location order, its totals, and the
// top's depth as far as the walk has seen.
struct DoneDirectory {
  std::span<const std::uint8_t> location;
  std::uint32_t depth;
  std::uint64_t order;
  const GrowthTotals& totals;
  std::uint32_t top_depth;
};

class DirectoryStack {
 public:
  using Done = std::function<void(const DoneDirectory&)>;

  explicit DirectoryStack(Done done);

  // Makes `location` (as listed, drive letter included) the current directory: the directories
  // it is not inside are done, and those between the last one still open and it are opened.
  void enter(std::span<const std::uint8_t> location);
  // The current directory's own totals.
  GrowthTotals& current() { return nodes_[open_ - 1].totals; }

  // Ends the walk: every directory still open below the top is done. The top is the deepest
  // directory that every location lies in; it is returned with the whole walk's totals.
  GrowthRow finish();
  // The depth of the top below the root: of the deepest directory that every location so far
  // lies in. It only ever decreases.
  std::uint32_t top_depth() const { return static_cast<std::uint32_t>(top_); }

 private:
  struct Node {
    std::string location;
    std::size_t drive = 0;        // the length of its drive letter and colon
    std::size_t path_length = 0;  // of the text after them
    std::uint64_t order = 0;
    GrowthTotals totals;
  };
  void close_top();
  void open(std::span<const std::uint8_t> location, std::size_t drive, std::size_t path_length);

  Done done_;
  std::vector<Node> nodes_;  // the first `open_` are the chain; the rest keep their memory
  std::size_t open_ = 0;
  std::size_t top_ = 0;  // the deepest node that every location so far lies in
  bool any_location_ = false;
  std::uint64_t next_order_ = 0;
};

}  // namespace commands
