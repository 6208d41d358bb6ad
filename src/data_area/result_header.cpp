/*
 * Tops a result page: empties the recorded page, then clears the screen and draws the wait text
 * with a colour legend picked by the run's mode.
 */
#include "data_area/result_header.h"

#include "data_area/driftdet.h"

namespace data_area {
namespace {
using namespace console::literals;

void draw_result_header(console::Console& c, const CompareRun& run) {
  c.print_inline("{A03}{CLS}Standby.....{KEEP}"_text);
  switch (run.compare_mode) {
    case CompareMode::Changed:
      c.print_inline(
          "{A0D}  Changed files in Magenta (time, date, or length mis-match){NL}{NL}{KEEP}"_text);
      return;
    case CompareMode::Missing:
      c.print_inline("{A0F}  Missing Locations in White{KEEP}"_text);
      // The file legend is dropped but both line ends stay, so result lines still begin on row 2.
      if (run.locations_only) {
        c.print_inline("{NL}{NL}{A0F}{KEEP}"_text);
      } else {
        c.print_inline("{A0E}  Missing Files in Yellow{A0E}{NL}{NL}{KEEP}"_text);
      }
      return;
    case CompareMode::New:
      c.print_inline("{A0F}  New Locations in White{KEEP}"_text);
      if (run.locations_only) {
        c.print_inline("{NL}{NL}{A0F}{KEEP}"_text);
      } else {
        c.print_inline("{A0E}  New Files in Yellow{A0E}{NL}{NL}{KEEP}"_text);
      }
      return;
  }
}

}  // namespace

void show_result_header(Driftdet& dd) {
  CompareRun& run = dd.command.run;
  run.page.clear();  // a recorded page begins afresh with the screen's
  // Only the drawing is skipped: the recorded page is already empty and its row back at
  // FirstResultRow.
  if (run.screen_unread && run.header_fresh) return;
  draw_result_header(dd.console, run);
  run.header_fresh = true;
}

}  // namespace data_area
