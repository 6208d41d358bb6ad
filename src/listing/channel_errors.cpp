#include "listing/channel_errors.h"

#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"
#include "listing/file_close.h"
#include "listing/listing_file.h"

namespace listing {
namespace {
using namespace console::literals;

// A reference cut short is no snapshot: it is written whole under a temporary name, and
// closing it unfinished discards it, so the picker never offers it and what stood under its
// name stays. The listing stays too.
void discard_unfinished_reference(data_area::Driftdet& dd) {
  if (!dd.command.create.creating_reference) return;
  (void)close_output(dd);
  dd.files.output_file = {};
}

[[noreturn]] void report(data_area::Driftdet& dd, console::InlineText message) {
  dd.console.beep();
  dd.console.print_inline(message);
  dd.console.press_a_key();
  data_area::return_to_menu();
}
}  // namespace

void read_error(data_area::Driftdet& dd) {
  discard_unfinished_reference(dd);
  report(dd, "{A0C}{NL}Error reading file, {KEEP}"_text);
}

void create_error(data_area::Driftdet& dd) {
  report(dd, "{A0C}{NL}Error creating \"DDx.REF\" or report file {KEEP}"_text);
}

void write_error(data_area::Driftdet& dd) {
  discard_unfinished_reference(dd);
  report(dd, "{A0C}{NL}Error Writing to \"DDx.REF\" or report file {KEEP}"_text);
}

}  // namespace listing
