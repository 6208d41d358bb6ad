#include "report/capture_page.h"

#include <algorithm>

#include "listing/channel_errors.h"
#include "listing/listing_file.h"
#include "listing/output_channel.h"
#include "report/capture_rules.h"
#include "report/report_title.h"
#include "shell/driftdet.h"

namespace report {

namespace {

// Whether the report path names one of the two files the run reads: creating the report
// would then empty that file while it is being read.
bool names_an_input(shell::Driftdet& dd) {
  const auto report = dd.pc.dos.truename(listing::dos_name(dd.report_path));
  if (!report) return false;
  for (std::span<const std::uint8_t> input :
       {std::span<const std::uint8_t>(dd.searched_file_name),
        std::span<const std::uint8_t>(dd.scanned_file_name)}) {
    const auto name = dd.pc.dos.truename(listing::dos_name(input));
    if (name && name.value == report.value) return true;
  }
  return false;
}

}  // namespace

void capture_page(shell::Driftdet& dd) {
  listing::FileState& files = dd.files;
  const compare::CompareRun& run = dd.command.run;
  if (!files.output_open) {
    if (names_an_input(dd)) listing::create_error(dd);
    listing::create_output(dd, dd.report_path);
    const auto title = report_title(run.compare_mode, run.locations_only);
    std::ranges::copy(title, dd.output_block.begin());
    files.output_fill = static_cast<std::uint16_t>(title.size());
  }
  const auto screen = dd.pc.video.memory(dd.console.screen_segment());
  const std::size_t added =
      capture_result_rows(screen, run.compare_mode == compare::CompareMode::Changed,
                          dd.output_block.subspan(files.output_fill));
  files.output_fill = static_cast<std::uint16_t>(files.output_fill + added);
  if (files.output_fill >= ReportFlushAt) listing::flush_output(dd);
}

}  // namespace report
