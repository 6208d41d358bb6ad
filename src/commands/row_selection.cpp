/*
 * Gathers drifted directories as the walk finishes them and hands back the best as ordered rows.
 * An offer is filtered and put into a heap, one for each depth when there is a depth limit; take
 * merges the heaps, makes depths relative to the final top, drops rows too deep, sorts and cuts.
 * One ordering drives both the heaps and the final sort, so they agree on which row is worst.
 * Taking empties the heaps, so it belongs after the last offer.
 */
#include "commands/row_selection.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace commands {

RowSelection::RowSelection(std::size_t top, std::optional<std::uint32_t> depth)
    : top_(top), depth_(depth) {}

bool RowSelection::better(const Candidate& a, const Candidate& b) {
  const std::uint64_t a_size = a.row.totals.difference_size();
  const std::uint64_t b_size = b.row.totals.difference_size();
  if (a_size != b_size) return a_size > b_size;
  const std::uint64_t a_files = a.row.totals.drifted_files();
  const std::uint64_t b_files = b.row.totals.drifted_files();
  if (a_files != b_files) return a_files > b_files;
  return a.order < b.order;
}

std::vector<RowSelection::Candidate>& RowSelection::heap_for(std::uint32_t depth) {
  const std::size_t at = depth_ ? depth : 0;
  // Growing may move the heaps, so a reference from an earlier call must not be kept across this
  // one.
  if (heaps_.size() <= at) heaps_.resize(at + 1);
  return heaps_[at];
}

void RowSelection::offer(const DoneDirectory& directory) {
  if (!directory.totals.drifted()) return;
  // The top only rises: a row too deep now stays too deep.
  if (depth_ && directory.depth > directory.top_depth + *depth_) return;
  std::vector<Candidate>& heap = heap_for(directory.depth);
  Candidate candidate{GrowthRow{std::string(directory.location.begin(), directory.location.end()),
                                directory.depth, directory.totals},
                      directory.order};
  if (top_ == 0) {
    // Every row is kept: their order is made once, when they are taken.
    heap.push_back(std::move(candidate));
    return;
  }
  if (heap.size() == top_) {
    if (!better(candidate, heap.front())) return;
    // With better as the heap's less-than, the front is the worst row. If top is 2 and sizes 50
    // and 30 are held, an offer of 40 moves 30 to the back, overwrites it there, and the push
    // below restores the heap.
    std::pop_heap(heap.begin(), heap.end(), better);
    heap.back() = std::move(candidate);
  } else {
    heap.push_back(std::move(candidate));
  }
  std::push_heap(heap.begin(), heap.end(), better);
}

std::vector<GrowthRow> RowSelection::take(std::uint32_t top_depth) {
  std::vector<Candidate> all;
  for (std::vector<Candidate>& heap : heaps_) {
    if (all.empty()) {
      all = std::move(heap);  // the only one without DEPTH: its rows are not copied
    } else {
      all.insert(all.end(), std::make_move_iterator(heap.begin()),
                 std::make_move_iterator(heap.end()));
    }
  }
  heaps_.clear();
  std::erase_if(all, [&](Candidate& candidate) {
    // Unsigned, so top_depth must not be greater than a kept row's depth. A row at 5 under a top
    // at 2 becomes 3.
    const std::uint32_t below = candidate.row.depth - top_depth;
    candidate.row.depth = below;
    return depth_ && below > *depth_;
  });
  std::sort(all.begin(), all.end(), better);
  if (top_ != 0 && all.size() > top_) all.resize(top_);
  std::vector<GrowthRow> rows;
  rows.reserve(all.size());
  for (Candidate& candidate : all) rows.push_back(std::move(candidate.row));
  return rows;
}

}  // namespace commands
