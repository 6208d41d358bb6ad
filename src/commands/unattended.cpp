#include "commands/unattended.h"

#include <algorithm>
#include <memory>

#include "commands/no_keys.h"
#include "compare/compare_commands.h"
#include "compare/reported_item.h"
#include "compare/result_lines.h"
#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"
#include "data_area/start_up.h"
#include "listing/create_reference.h"
#include "listing/file_close.h"
#include "report/capture_page.h"
#include "report/complete_report.h"

namespace commands {
namespace {

// A name into a zero-terminated field; false when it does not fit.
bool store_name(std::span<std::uint8_t> field, std::string_view name) {
  if (name.size() >= field.size()) return false;
  std::ranges::fill(field, 0);
  std::ranges::copy(name, field.begin());
  return true;
}

// The data area of one command, started as far as the first menu would find it: blocks,
// current directory, a clean screen. None when the memory cannot be had.
std::unique_ptr<data_area::Driftdet> started(pc::Pc& pc, const ItemHook& items) {
  auto dd = std::make_unique<data_area::Driftdet>(
      pc, data_area::Hooks{.capture_page = report::capture_page,
                           .draw_page = compare::draw_recorded_page,
                           .reported_item = items});
  if (!data_area::prepare(*dd)) return nullptr;
  dd->pc.video.set_video_mode(dd->saved_video_mode);
  return dd;
}

// Runs a subsystem's command; false when it stopped on an error. Its normal end may be
// return_to_menu.
template <class Command>
bool ran(Command command) {
  try {
    command();
  } catch (const data_area::ReturnToMenu&) {
  } catch (const Stopped&) {
    return false;
  }
  return true;
}

// A zero-terminated location text.
std::string text_of(const data_area::LocationText& text) {
  const auto end = std::ranges::find(text, std::uint8_t{0});
  return std::string(text.begin(), end);
}

}  // namespace

ComparisonResult compare_unattended(pc::Pc& pc, const ComparisonOrder& order,
                                    const ItemHook& items) {
  const auto dd = started(pc, items);
  if (!dd) return {Ending::NoMemory};
  data_area::CompareRun& run = dd->command.run;
  run.compare_mode = order.mode;
  run.locations_only = order.locations_only && order.mode != data_area::CompareMode::Changed;
  if (!store_name(dd->report_path, order.report) ||
      !store_name(compare::older_name_field(*dd), order.older) ||
      !store_name(compare::newer_name_field(*dd), order.newer)) {
    return {};
  }
  dd->report_switch = !order.report.empty();
  // Nobody reads this screen: the report or the items take the results.
  run.screen_unread = !order.drawn && (dd->report_switch || items);
  run.refuse_out_of_order = true;
  // A run that ends returns to the menu with SummaryPending on; then, as the run summary
  // does, the last page goes into the report and the report onto the disk.
  bool completed = ran([&] { compare::compare_named_files(*dd); }) && dd->summary_pending;
  if (completed && dd->report_switch) completed = ran([&] { report::complete_report(*dd); });
  listing::close_channel_files(*dd);
  if (run.out_of_order != data_area::OutOfOrder::None) {
    // The Missing run walks the OLDer file; the others walk the NEWer.
    const bool scanned_is_older = order.mode == data_area::CompareMode::Missing;
    const bool in_older =
        (run.out_of_order == data_area::OutOfOrder::ScannedFile) == scanned_is_older;
    return {Ending::OutOfOrder,
            {},
            {in_older, text_of(run.disordered_location), text_of(run.disordered_after)}};
  }
  if (!completed) return {run.table_overflowed ? Ending::TableOverflow : Ending::Failed};
  return {Ending::Completed, {run.location_count, run.file_count, run.changed_count}};
}

CreateResult create_unattended(pc::Pc& pc, std::uint16_t number, bool replace,
                               bool take_next_free) {
  const auto dd = started(pc, {});
  if (!dd) return {Ending::NoMemory};
  data_area::CreateState& create = dd->command.create;
  create.take_next_free = take_next_free;
  const bool completed = ran([&] {
    listing::make_reference(*dd, number, replace ? pc::Replacing::Allowed : pc::Replacing::Refused);
  });
  listing::close_channel_files(*dd);
  if (create.not_a_listing) return {Ending::NotAListing};
  if (!completed || !create.reference_written) return {};
  return {Ending::Completed, create.listing_deleted, dd->reference_number};
}

}  // namespace commands
