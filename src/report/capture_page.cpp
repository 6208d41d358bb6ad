/*
 * Appends one result page to the report text waiting in OutputBlock; output_fill is the write
 * position shared by the title, the page and the flush.
 */
#include "report/capture_page.h"

#include <algorithm>
#include <optional>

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
  const bool changed_run = run.compare_mode == data_area::CompareMode::Changed;
  // Taken only after a new report's title has set output_fill, so the page lands behind the title.
  const std::span<std::uint8_t> out = dd.output_block.subspan(files.output_fill);
  // A recorded page goes in from its lines' cells; one they do not tell is drawn and captured.
  std::optional<std::size_t> added;
  if (run.screen_unread) {
    added = capture_recorded_lines(run.page, changed_run, out);
    if (!added) dd.hooks.draw_page(dd);
  }
  if (!added) {
    const auto screen = dd.pc.video.memory(dd.console.screen_segment());
    added = capture_result_rows(screen, dd.console.rows_run_on(), changed_run, out);
  }
  // Fits 16 bits: at most 59,999 bytes wait here, and a page adds up to 23 rows * 82 = 1,886,
  // giving 61,885.
  files.output_fill = static_cast<std::uint16_t>(files.output_fill + *added);
  if (files.output_fill >= ReportFlushAt) listing::flush_output(dd);
}

}  // namespace report
