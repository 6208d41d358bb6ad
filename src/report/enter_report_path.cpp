#include "report/enter_report_path.h"

#include "data_area/driftdet.h"
#include "listing/output_channel.h"
#include "report/edit_path_line.h"

namespace report {
namespace {
using namespace console::literals;
}  // namespace

void enter_report_path(data_area::Driftdet& dd) {
  for (;;) {
    dd.report_switch = false;
    dd.console.print_inline(
        "{CLS}{A1E} Create a \"Report\" File (New, Missing, or Changed) {A0E}  Esc clears"
        "{NL}{NL}{A0A}[path]filename > {A0F}{KEEP}"_text);
    if (edit_path_line(dd) == PathEdit::Aborted) return;
    dd.report_path = dd.name_scratch;
    // Declined: the empty prompt again. Esc at the question leaves the command.
    if (listing::confirm_replace(dd, dd.report_path) == listing::ReplaceAnswer::Declined) continue;
    dd.report_switch = true;
    return;
  }
}

}  // namespace report
