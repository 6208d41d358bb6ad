/*
 * Growth uses a single extended block: the first make_room beyond the start-up block allocates it
 * and copies the content over, later ones resize it, and shrink releases it.
 */
#include "location_table/location_table.h"

#include <cstring>
#include <limits>

namespace location_table {
namespace {
constexpr std::uint64_t KibBytes = 1024;
// Positions in the table (TableEnd, MatchedLine) are 32-bit.
constexpr std::uint64_t LargestTable = std::numeric_limits<std::uint32_t>::max();
}  // namespace

bool LocationTable::make_room(std::uint64_t size) {
  if (size <= bytes_.size()) return true;
  // Doubling a size of 0 would never reach the request.
  if (bytes_.empty()) return false;
  // From 196,608 bytes, a request for 200,000 doubles once to 393,216, which is 384 KiB.
  std::uint64_t bytes = bytes_.size();
  while (bytes < size) bytes *= 2;
  if (bytes > LargestTable) return false;
  const auto kib = static_cast<std::uint32_t>(bytes / KibBytes);
  if (grown_ == 0) {
    const auto block = memory_.allocate(kib);
    if (!block) return false;
    grown_ = block.value;
    std::memcpy(memory_.block(grown_).data(), bytes_.data(), bytes_.size());
  } else if (!memory_.resize(grown_, kib)) {
    return false;
  }
  bytes_ = memory_.block(grown_);
  return true;
}

void LocationTable::shrink() {
  if (grown_ != 0) memory_.release(grown_);
  grown_ = 0;
  bytes_ = start_block_;
}

}  // namespace location_table
