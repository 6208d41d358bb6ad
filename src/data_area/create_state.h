// The create-reference command's per-command state, part of CommandState.
#pragma once

namespace data_area {

struct CreateState {
  // CreatingReference: on while the command runs. Compacted lines then end with CR, and the
  // candidate catalogue shows the list display instead of the picker.
  bool creating_reference = false;
  // How far it came, for a caller that runs it without a person watching the screen: the new
  // file is on the disk, closed without error; and the listing it replaces is deleted.
  bool reference_written = false;
  bool listing_deleted = false;
  // Set by the caller: a new name taken by another create meanwhile moves this one on to the
  // next number (the dialog's number and name follow).
  bool take_next_free = false;
  // DIR_FILS.LST was no listing (no location heading near its start): kept, nothing made.
  bool not_a_listing = false;
};

}  // namespace data_area
