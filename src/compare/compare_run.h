// The run settings of a comparison and CompareRun, the state of one run. Part of
// CommandState: every menu cycle starts a run afresh with New, LocationsOnly off, empty texts,
// flags off and counters at zero.
#pragma once

#include <cstdint>

namespace compare {

// New is the zero value, so a cleared CommandState compares New; the create-reference
// command runs with it too.
enum class CompareMode : std::uint8_t { New, Missing, Changed };

struct CompareRun {
  CompareMode compare_mode = CompareMode::New;  // CompareMode
  bool locations_only = false;                  // LocationsOnly: report locations only
};

}  // namespace compare
