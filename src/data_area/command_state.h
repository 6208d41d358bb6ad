// CommandState: every variable that belongs to one command. The menu cycle value-initialises
// it (CommandState{}) at every turn, so every member must start at zero / off / empty.
#pragma once

#include "console/console.h"
#include "data_area/compare_run.h"
#include "data_area/create_state.h"
#include "data_area/picker_state.h"

namespace data_area {

struct CommandState {
  console::LineEdit line_edit;    // LineEditActive, LineEditLength
  console::DigitText digit_text;  // DigitsToText, DigitTextPos
  CreateState create;             // CreatingReference
  CompareRun run;                 // CompareMode, LocationsOnly and the state of one run
  PickerState picker;             // PickingOlder, OlderPicked, TopRecord, ...
  // Each subsystem's per-command state is a member of its own struct type, declared in this
  // folder, e.g. the comparison's CompareRun.
};

}  // namespace data_area
