/*
 * Closes the three channels' files through one helper that tests and clears the channel's open
 * flag, so a repeated close succeeds without reaching DOS.
 */
#include "listing/file_close.h"

#include "data_area/driftdet.h"

namespace listing {
namespace {
// The channel is given up whether the close succeeds or not.
bool close_if_open(pc::Dos& dos, pc::Handle handle, bool& open) {
  if (!open) return true;
  open = false;
  return dos.close(handle).ok();
}
}  // namespace

void close_scanned_file(data_area::Driftdet& dd) {
  (void)close_if_open(dd.pc.dos, dd.files.list.handle, dd.files.list.open);
}

bool close_output(data_area::Driftdet& dd) {
  return close_if_open(dd.pc.dos, dd.files.output_handle, dd.files.output_open);
}

void close_searched_file(data_area::Driftdet& dd) {
  (void)close_if_open(dd.pc.dos, dd.files.search.handle, dd.files.search.open);
}

void close_channel_files(data_area::Driftdet& dd) {
  // Results are dropped here, so a failed close does not keep the next file from being closed.
  close_scanned_file(dd);
  (void)close_output(dd);
  close_searched_file(dd);
}

}  // namespace listing
