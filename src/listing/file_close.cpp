#include "listing/file_close.h"

#include "shell/driftdet.h"

namespace listing {
namespace {
// A failed close is not reported: the channel is given up either way.
void close_if_open(pc::Dos& dos, pc::Handle handle, bool& open) {
  if (!open) return;
  (void)dos.close(handle);
  open = false;
}
}  // namespace

void close_scanned_file(shell::Driftdet& dd) {
  close_if_open(dd.pc.dos, dd.files.scanned_handle, dd.files.scanned_open);
}

void close_output(shell::Driftdet& dd) {
  close_if_open(dd.pc.dos, dd.files.output_handle, dd.files.output_open);
}

void close_searched_file(shell::Driftdet& dd) {
  close_if_open(dd.pc.dos, dd.files.searched_handle, dd.files.searched_open);
}

}  // namespace listing
