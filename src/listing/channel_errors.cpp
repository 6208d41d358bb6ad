#include "listing/channel_errors.h"

#include "listing/file_close.h"
#include "listing/listing_file.h"
#include "shell/driftdet.h"
#include "shell/return_to_menu.h"

namespace listing {
namespace {
using namespace console::literals;

// A reference cut short is no snapshot: it is deleted before the message shows, so that the
// picker never offers it. Only the file created goes, and the listing stays.
void discard_unfinished_reference(shell::Driftdet& dd) {
  FileState& files = dd.files;
  if (!dd.command.create.creating_reference || files.output_file == pc::FileInfo{}) return;
  (void)close_output(dd);
  const std::string_view name = dos_name(dd.searched_file_name);
  const auto now = dd.pc.dos.file_info(name);
  if (now && now.value.same_file(files.output_file)) (void)dd.pc.dos.remove(name);
  files.output_file = {};
}

[[noreturn]] void report(shell::Driftdet& dd, console::InlineText message) {
  dd.console.beep();
  dd.console.print_inline(message);
  dd.console.press_a_key();
  shell::return_to_menu();
}
}  // namespace

void read_error(shell::Driftdet& dd) {
  discard_unfinished_reference(dd);
  report(dd, "{A0C}{NL}Error reading file, {KEEP}"_text);
}

void create_error(shell::Driftdet& dd) {
  report(dd, "{A0C}{NL}Error creating \"DDx.REF\" or report file {KEEP}"_text);
}

void write_error(shell::Driftdet& dd) {
  discard_unfinished_reference(dd);
  report(dd, "{A0C}{NL}Error Writing to \"DDx.REF\" or report file {KEEP}"_text);
}

}  // namespace listing
