#include "compare/order_check.h"

#include "compare/location_order.h"
#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"

namespace compare {

void check_location_order(data_area::Driftdet& dd, const data_area::LocationText& previous,
                          const data_area::LocationText& next, data_area::OutOfOrder file) {
  data_area::CompareRun& run = dd.command.run;
  if (!run.refuse_out_of_order) return;
  // As the merge compares a scanned location with a searched one: "searched first" is the
  // next location sorting before the previous one.
  if (location_order(previous, next) != LocationStanding::SearchedFirst) return;
  run.out_of_order = file;
  run.disordered_location = next;
  run.disordered_after = previous;
  dd.summary_pending = false;
  data_area::return_to_menu();
}

}  // namespace compare
