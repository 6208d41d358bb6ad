// complete_report: the report step at the end of a comparison that ran to its end.
#pragma once

namespace data_area {
struct Driftdet;
}

namespace report {

// Captures the run's last page, writes out everything still waiting in OutputBlock, has DOS
// put the file on the disk and closes it. A report that cannot be written whole, committed
// or closed takes the write-error path (does not return); the file keeps what was written.
void complete_report(data_area::Driftdet& dd);

}  // namespace report
