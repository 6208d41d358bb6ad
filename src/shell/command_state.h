// CommandState: every variable that belongs to one command. The menu cycle value-initialises
// it (CommandState{}) at every turn, so every member must start at zero / off / empty.
#pragma once

#include "compare/compare_run.h"
#include "console/console.h"
#include "listing/create_state.h"
#include "picker/picker_state.h"

namespace shell {

struct CommandState {
  console::LineEdit line_edit;    // LineEditActive, LineEditLength
  console::DigitText digit_text;  // DigitsToText, DigitTextPos
  listing::CreateState create;    // CreatingReference
  compare::CompareRun run;        // CompareMode, LocationsOnly and the state of one run
  picker::PickerState picker;     // PickingOlder, OlderPicked, TopRecord, ...
  // Each subsystem adds its per-command state here as a member of its own struct type
  // (declared in its own folder's header), e.g. the comparison's CompareRun.
};

}  // namespace shell
