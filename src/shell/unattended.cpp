#include "shell/unattended.h"

#include <algorithm>
#include <memory>

#include "compare/compare_commands.h"
#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"
#include "listing/create_reference.h"
#include "listing/file_close.h"
#include "listing/reference_name.h"
#include "shell/program.h"
#include "shell/run_summary.h"

namespace shell {
namespace {

// A name into a zero-terminated field; false when it does not fit.
bool store_name(std::span<std::uint8_t> field, std::string_view name) {
  if (name.size() >= field.size()) return false;
  std::ranges::fill(field, 0);
  std::ranges::copy(name, field.begin());
  return true;
}

// A zero-terminated location text.
std::string text_of(const compare::LocationText& text) {
  const auto end = std::ranges::find(text, std::uint8_t{0});
  return std::string(text.begin(), end);
}

// The program started, as far as its first menu: blocks, current directory, a clean screen.
std::unique_ptr<data_area::Driftdet> started(pc::Pc& pc) {
  auto dd = make_data_area(pc);
  start_up(*dd);
  dd->pc.video.set_video_mode(dd->saved_video_mode);
  return dd;
}

// Runs a command until it leaves through return_to_menu (or returns).
template <class Command>
void run_to_menu(Command command) {
  try {
    command();
  } catch (const data_area::ReturnToMenu&) {
  }
}

}  // namespace

ComparisonResult compare_unattended(pc::Pc& pc, const ComparisonOrder& order) {
  ComparisonResult result;
  try {
    const auto dd = started(pc);
    compare::CompareRun& run = dd->command.run;
    run.compare_mode = order.mode;
    run.locations_only = order.locations_only && order.mode != compare::CompareMode::Changed;
    if (!store_name(dd->report_path, order.report) ||
        !store_name(compare::older_name_field(*dd), order.older) ||
        !store_name(compare::newer_name_field(*dd), order.newer)) {
      return result;
    }
    dd->report_switch = true;
    run.refuse_out_of_order = true;
    run_to_menu([&] { compare::compare_named_files(*dd); });
    if (run.out_of_order != compare::OutOfOrder::None) {
      // The Missing run walks the OLDer file; the others walk the NEWer.
      const bool scanned_is_older = order.mode == compare::CompareMode::Missing;
      const bool older = (run.out_of_order == compare::OutOfOrder::ScannedFile) == scanned_is_older;
      result.disordered =
          older ? ComparisonResult::Disordered::Older : ComparisonResult::Disordered::Newer;
      result.disordered_location = text_of(run.disordered_location);
      result.disordered_after = text_of(run.disordered_after);
      listing::close_channel_files(*dd);
      return result;
    }
    // As the next menu cycle: the summary finishes the report and shows the totals.
    bool summary_shown = false;
    run_to_menu([&] {
      show_run_summary(*dd);
      summary_shown = dd->summary_pending;
    });
    listing::close_channel_files(*dd);
    if (!summary_shown) return result;
    result = {Ending::Completed, run.location_count, run.file_count, run.changed_count};
  } catch (const pc::ProgramExit&) {
    result.ending = Ending::NoMemory;
  }
  return result;
}

CreateResult create_unattended(pc::Pc& pc, std::uint16_t number, bool take_next_free) {
  CreateResult result;
  try {
    const auto dd = started(pc);
    listing::set_reference_number(*dd, number);
    run_to_menu([&] {
      // As C's first screen sets its state, before the keys.
      dd->command.create.take_next_free = take_next_free;
      listing::create_reference(*dd);
    });
    const listing::CreateState& create = dd->command.create;
    listing::close_channel_files(*dd);
    if (create.reference_written) result = {Ending::Completed, create.listing_deleted};
    result.not_a_listing = create.not_a_listing;
    result.number = dd->reference_number;
  } catch (const pc::ProgramExit&) {
    result.ending = Ending::NoMemory;
  }
  return result;
}

}  // namespace shell
