#include "shell/run_summary.h"

#include "shell/driftdet.h"

namespace shell {

void show_run_summary(Driftdet& dd) {
  if (!dd.summary_pending) return;
  // The report completion and the totals pages come with the comparison commands.
}

}  // namespace shell
