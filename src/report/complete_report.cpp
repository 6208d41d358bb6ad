#include "report/complete_report.h"

#include "data_area/driftdet.h"
#include "listing/channel_errors.h"
#include "listing/file_close.h"
#include "listing/output_channel.h"
#include "report/capture_page.h"

namespace report {

void complete_report(data_area::Driftdet& dd) {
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
