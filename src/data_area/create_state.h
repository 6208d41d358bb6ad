// The create-reference command's per-command state, part of CommandState.
#pragma once

namespace listing {

struct CreateState {
  // CreatingReference: on while the command runs. Compacted lines then end with CR, and the
  // candidate catalogue shows the list display instead of the picker.
  bool creating_reference = false;
  // How far it came, for a caller that runs it without a person watching the screen: the new
  // file is on the disk, closed without error; and the listing it replaces is deleted.
  bool reference_written = false;
  bool listing_deleted = false;
};

}  // namespace listing
