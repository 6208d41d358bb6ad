/*
 * Shows the end screens of a comparison: it finishes the report or offers the totals at a prompt,
 * then prints the counters left in dd.command.run. The menu cycle calls it before it closes files
 * and resets the command state, since both are still needed here. The summary_pending flag tells
 * whether there is anything to show.
 */
#include "shell/run_summary.h"

#include "console/decimal_digits.h"
#include "data_area/compare_run.h"
#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"
#include "report/complete_report.h"

namespace shell {
namespace {
using namespace console::literals;

// A counter in full, as print_number prints a smaller one: the counters of a run are 32-bit.
void print_count(console::Console& console, std::uint32_t count) {
  const console::DecimalDigits digits = console::decimal_digits(count);
  for (const std::uint8_t digit : digits.text()) console.put_char(digit);
}

// The totals page of the comparison that ran, chosen in the order Missing, Changed, New.
void show_totals_page(data_area::Driftdet& dd) {
  console::Console& c = dd.console;
  const data_area::CompareRun& run = dd.command.run;
  switch (run.compare_mode) {
    case data_area::CompareMode::Missing:
      if (run.locations_only) {
        c.print_inline("{CLS}{A30} Missing Locations (Only) Report {NL}{NL}{A0F}{KEEP}"_text);
        print_count(c, run.location_count);
        c.print_inline("{A03} Missing Location/s{NL}{NL} {A0F}{KEEP}"_text);
      } else {
        c.print_inline(
            "{A0F}{CLS}{A30} Missing Locations and Missing Files Report {A0F}{NL}{NL} {KEEP}"_text);
        print_count(c, run.location_count);
        c.print_inline("{A03} Missing Location/s{NL}{NL} {A0F}{KEEP}"_text);
        print_count(c, run.file_count);
        c.print_inline("{A03} Missing File/s{NL}{NL} {A0F}{KEEP}"_text);
      }
      break;
    // locations_only has no bearing on this mode, which counts files alone.
    case data_area::CompareMode::Changed:
      c.print_inline(
          "{CLS}{A5F} Changed Files in same Location (Time, Date, or Length mis-matched) "
          "{NL}{NL}{A0F} {KEEP}"_text);
      print_count(c, run.changed_count);
      c.print_inline("{A03} File/s changed{A07} (usually due to modification){NL}{NL} {KEEP}"_text);
      break;
    case data_area::CompareMode::New:
      if (run.locations_only) {
        c.print_inline("{CLS}{A30} New Locations (Only) Report {NL}{NL}{A0F}{KEEP}"_text);
        print_count(c, run.location_count);
        c.print_inline("{A03} New Location/s{NL}{NL} {A0F}{KEEP}"_text);
      } else {
        c.print_inline(
            "{A0F}{CLS}{A30} New Locations and \"New\" (New Additions) Files Report "
            "{A0F}{NL}{NL} {KEEP}"_text);
        print_count(c, run.location_count);
        c.print_inline("{A03} New Location/s{NL}{NL} {A0F}{KEEP}"_text);
        print_count(c, run.file_count);
        c.print_inline("{A03} New (New Additions) File/s{NL}{NL} {KEEP}"_text);
      }
      break;
  }
  // The menu cycle sets the video mode and draws the menu straight afterwards, so without this
  // wait the totals could not be read.
  c.press_a_key();
}

}  // namespace

void show_run_summary(data_area::Driftdet& dd) {
  // Checked on every menu turn. The flag stays set on the normal way out: the menu cycle clears
  // it, and compare_unattended reads it as the sign that the totals were shown.
  if (!dd.summary_pending) return;
  console::Console& c = dd.console;
  if (dd.report_switch) {
    // The last, partly filled page is not lost, and the whole report is on the disk.
    report::complete_report(dd);
    // The menu cycle does not reset this switch; left on, it would carry over to the next
    // comparison.
    dd.report_switch = false;
    c.print_inline("{NL}{A70} A report file was created, {KEEP}"_text);
    c.press_a_key();  // whatever the key, the totals follow
  } else {
    c.print_inline("{NL}{A70}  Press space bar for report  {A07}"_text);
    for (;;) {
      const console::KeyResult key = c.read_menu_key();
      if (key.outcome == console::KeyOutcome::EscKey) {
        // return_to_menu throws past the menu cycle's own reset, so the flag is cleared first;
        // otherwise the next turn would show this same prompt again.
        dd.summary_pending = false;
        data_area::return_to_menu();
      }
      if (key.character == ' ') break;
    }
  }
  show_totals_page(dd);
}

}  // namespace shell
