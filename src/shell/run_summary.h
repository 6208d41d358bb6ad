// The run summary of a comparison that has just ended normally.
#pragma once

namespace shell {

struct Driftdet;

void show_run_summary(Driftdet& dd);

}  // namespace shell
