#include "listing/channel_errors.h"

#include "shell/driftdet.h"
#include "shell/return_to_menu.h"

namespace listing {
namespace {
using namespace console::literals;

[[noreturn]] void report(shell::Driftdet& dd, console::InlineText message) {
  dd.console.beep();
  dd.console.print_inline(message);
  dd.console.press_a_key();
  shell::return_to_menu();
}
}  // namespace

void read_error(shell::Driftdet& dd) {
  report(dd, "{A0C}{NL}Error reading file, {KEEP}"_text);
}

void create_error(shell::Driftdet& dd) {
  report(dd, "{A0C}{NL}Error creating \"DDx.REF\" or report file {KEEP}"_text);
}

void write_error(shell::Driftdet& dd) {
  report(dd, "{A0C}{NL}Error Writing to \"DDx.REF\" or report file {KEEP}"_text);
}

}  // namespace listing
