// CommandState: every variable that belongs to one command. The menu cycle value-initialises
// it (CommandState{}) at every turn, so every member must start at zero / off / empty.
#pragma once

#include "console/console.h"
#include "data_area/compare_run.h"
#include "data_area/create_state.h"
#include "data_area/picker_state.h"

namespace data_area {

struct CommandState {
  console::LineEdit line_edit;
  console::DigitText digit_text;
  CreateState create;
  CompareRun run;  // the settings and the state of one comparison run
  PickerState picker;
  // Each subsystem's per-command state is a member of its own struct type, declared in this
  // folder, e.g. the comparison's CompareRun.
};

}  // namespace data_area
