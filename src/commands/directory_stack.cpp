#include "commands/directory_stack.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace commands {
namespace {

constexpr std::uint8_t Backslash = '\\';

// The drive letter and colon, which the location order passes over.
std::size_t drive_length(std::span<const std::uint8_t> location) {
  return std::min<std::size_t>(location.size(), 2);
}

// Whether a path's first `length` bytes name a directory that holds it (or the path itself):
// the root `\`, or a prefix that ends where a backslash follows.
bool is_cut(std::span<const std::uint8_t> path, std::size_t length) {
  if (length == path.size()) return true;
  if (length == 0) return false;
  return path[length] == Backslash || (length == 1 && path[0] == Backslash);
}

// The next cut of `path` after `length`: the lengths of the directories it lies in, then its own.
std::size_t next_cut(std::span<const std::uint8_t> path, std::size_t length) {
  for (std::size_t at = length + 1; at < path.size(); ++at) {
    if (is_cut(path, at)) return at;
  }
  return path.size();
}

}  // namespace

DirectoryStack::DirectoryStack(Done done) : done_(std::move(done)), nodes_(1), open_(1) {
  nodes_[0].order = next_order_++;
}

void DirectoryStack::enter(std::span<const std::uint8_t> location) {
  const std::size_t drive = drive_length(location);
  const std::span<const std::uint8_t> path = location.subspan(drive);
  // The open directories the location lies in: the chain is nested, so they are its start.
  std::size_t keep = 1;
  while (keep < open_) {
    const Node& node = nodes_[keep];
    const std::size_t length = node.path_length;
    if (length > path.size() || !is_cut(path, length) ||
        std::memcmp(node.location.data() + node.drive, path.data(), length) != 0) {
      break;
    }
    ++keep;
  }
  while (open_ > keep) close_top();
  std::size_t length = nodes_[open_ - 1].path_length;
  while (length < path.size()) {
    length = next_cut(path, length);
    open(location, drive, length);
  }
  if (!any_location_) {
    any_location_ = true;
    top_ = open_ - 1;
  } else {
    top_ = std::min(top_, keep - 1);
  }
}

void DirectoryStack::open(std::span<const std::uint8_t> location, std::size_t drive,
                          std::size_t path_length) {
  if (nodes_.size() == open_) nodes_.emplace_back();
  Node& node = nodes_[open_++];
  node.location.assign(location.begin(), location.begin() + drive + path_length);
  node.drive = drive;
  node.path_length = path_length;
  node.order = next_order_++;
  node.totals = {};
}

void DirectoryStack::close_top() {
  const Node& node = nodes_[open_ - 1];
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(node.location.data());
  done_(DoneDirectory{{bytes, node.location.size()},
                      static_cast<std::uint32_t>(open_ - 1),
                      node.order,
                      node.totals,
                      static_cast<std::uint32_t>(top_)});
  nodes_[open_ - 2].totals.add(node.totals);
  --open_;
}

GrowthRow DirectoryStack::finish() {
  while (open_ - 1 > top_) close_top();
  const Node& top = nodes_[top_];
  return GrowthRow{top.location, 0, top.totals};
}

}  // namespace commands
