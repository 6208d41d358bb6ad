/*
 * Counts the calls of each kind and keeps a list of plans, each tied to a count still to come. The
 * next_fails method advances the count, then carries out and drops the first plan that matches it.
 */
#include "pc/faults.h"

#include <signal.h>

#include <algorithm>

namespace pc {

std::string_view dos_call_name(DosCall call) {
  static constexpr std::array<std::string_view, DosCallKinds> Names{
      "Open", "Create", "Read", "Write", "Close", "Delete", "Rename", "Commit"};
  return Names[static_cast<std::size_t>(call)];
}

void FaultPlan::fail(DosCall call, unsigned nth) {
  // Kept as an absolute count: after 4 calls, an nth of 2 is planned for count 6.
  planned_.push_back({call, counts_[index(call)] + nth});
}

void FaultPlan::kill(DosCall call, unsigned nth) {
  planned_.push_back({call, counts_[index(call)] + nth, true});
}

void FaultPlan::before(DosCall call, unsigned nth, std::function<void()> action) {
  planned_.push_back({call, counts_[index(call)] + nth, false, std::move(action)});
}

bool FaultPlan::next_fails(DosCall call) {
  const unsigned now = ++counts_[index(call)];
  auto hit = std::find_if(planned_.begin(), planned_.end(), [&](const Planned& planned) {
    return planned.call == call && planned.at == now;
  });
  if (hit == planned_.end()) return false;
  if (hit->kill) ::raise(SIGKILL);
  if (hit->action) {
    // Moved out and erased before it runs, since the action may add plans itself, and a growing
    // vector would invalidate hit.
    const std::function<void()> action = std::move(hit->action);
    planned_.erase(hit);
    action();
    return false;
  }
  planned_.erase(hit);
  return true;
}

}  // namespace pc
