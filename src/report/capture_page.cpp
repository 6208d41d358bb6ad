#include "report/capture_page.h"

#include <algorithm>

#include "data_area/driftdet.h"
#include "listing/output_channel.h"
#include "report/capture_rules.h"
#include "report/report_title.h"

namespace report {

void capture_page(data_area::Driftdet& dd) {
  data_area::FileState& files = dd.files;
  const data_area::CompareRun& run = dd.command.run;
  if (!files.output_open) {
    listing::create_output(dd, dd.report_path);
    const auto title = report_title(run.compare_mode, run.locations_only);
    std::ranges::copy(title, dd.output_block.begin());
    files.output_fill = static_cast<std::uint16_t>(title.size());
  }
  const auto screen = dd.pc.video.memory(dd.console.screen_segment());
  const std::size_t added = capture_result_rows(screen, dd.console.rows_run_on(),
                                                run.compare_mode == data_area::CompareMode::Changed,
                                                dd.output_block.subspan(files.output_fill));
  files.output_fill = static_cast<std::uint16_t>(files.output_fill + added);
  if (files.output_fill >= ReportFlushAt) listing::flush_output(dd);
}

}  // namespace report
