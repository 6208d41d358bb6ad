// The run summary of a comparison that has just ended normally.
#pragma once

namespace data_area {
struct Driftdet;
}

namespace shell {

void show_run_summary(data_area::Driftdet& dd);

}  // namespace shell
