// The create-reference command's per-command state, part of CommandState.
#pragma once

namespace listing {

struct CreateState {
  // CreatingReference: on while the command runs. Compacted lines then end with CR, and the
  // candidate catalogue shows the list display instead of the picker.
  bool creating_reference = false;
};

}  // namespace listing
