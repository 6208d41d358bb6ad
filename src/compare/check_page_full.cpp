#include "compare/check_page_full.h"

#include "data_area/driftdet.h"
#include "data_area/result_header.h"
#include "data_area/return_to_menu.h"

namespace compare {
namespace {
using namespace console::literals;
}

void check_page_full(data_area::Driftdet& dd) {
  console::Console& c = dd.console;
  const data_area::CompareRun& run = dd.command.run;
  // A recorded page counts its rows as the ScreenCursor would move over them.
  const int row = run.screen_unread ? run.page.row : c.screen_cursor().row;
  if (row < PageFullRow) return;
  if (dd.report_switch || dd.hooks.reported_item) {
    // The headings are not repeated: the report reads on without a break.
    if (dd.report_switch) dd.hooks.capture_page(dd);
    show_result_header(dd);
    return;
  }
  dd.command.run.location_shown = false;
  dd.command.run.old_loc_shown = false;
  c.print_inline("{NL}{A70} Press C to continue or Esc to abort "_text);
  for (;;) {
    const console::KeyResult key = c.read_menu_key();
    if (key.outcome == console::KeyOutcome::EscKey) {
      dd.summary_pending = false;
      data_area::return_to_menu();
    }
    if (key.character == 'C') {
      show_result_header(dd);
      return;
    }
  }
}

}  // namespace compare
