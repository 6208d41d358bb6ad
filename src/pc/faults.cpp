#include "pc/faults.h"

#include <algorithm>

namespace pc {

void FaultPlan::fail(DosCall call, unsigned nth) {
  planned_.push_back({call, counts_[index(call)] + nth});
}

bool FaultPlan::next_fails(DosCall call) {
  const unsigned now = ++counts_[index(call)];
  auto hit = std::find_if(planned_.begin(), planned_.end(), [&](const Planned& planned) {
    return planned.call == call && planned.at == now;
  });
  if (hit == planned_.end()) return false;
  planned_.erase(hit);
  return true;
}

}  // namespace pc
