#include "compare/order_check.h"

#include "compare/load_next_location.h"
#include "compare/location_order.h"
#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"

namespace compare {

void take_location(data_area::Driftdet& dd, data_area::LocationText& held,
                   data_area::OutOfOrder file) {
  data_area::CompareRun& run = dd.command.run;
  if (run.refuse_out_of_order) {
    data_area::LocationText next{};
    copy_location(dd.line_buffer, next);
    // As the merge compares a scanned location with a searched one: "searched first" is the
    // next location sorting before the held one.
    if (location_order(held, next) == LocationStanding::SearchedFirst) {
      run.out_of_order = file;
      run.disordered_location = next;
      run.disordered_after = held;
      dd.summary_pending = false;
      data_area::return_to_menu();
    }
  }
  copy_location(dd.line_buffer, held);
}

}  // namespace compare
