#include "report/complete_report.h"

#include "listing/channel_errors.h"
#include "listing/file_close.h"
#include "listing/output_channel.h"
#include "report/capture_page.h"
#include "shell/driftdet.h"

namespace report {

void complete_report(shell::Driftdet& dd) {
  capture_page(dd);
  listing::flush_output(dd);
  // Only a report that is safely on the disk counts as created.
  if (!listing::commit_output(dd)) {
    (void)listing::close_output(dd);
    listing::write_error(dd);
  }
  if (!listing::close_output(dd)) listing::write_error(dd);
}

}  // namespace report
