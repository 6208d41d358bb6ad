#include "report/edit_path_line.h"

#include "data_area/driftdet.h"
#include "pc/keyboard.h"

namespace report {
namespace {
constexpr std::uint8_t Enter = '\r';
}  // namespace

PathEdit edit_path_line(data_area::Driftdet& dd) {
  console::LineEdit& edit = dd.command.line_edit;
  edit.length = 0;
  for (;;) {
    edit.active = true;
    const console::KeyResult key = dd.console.read_key();
    if (key.outcome == console::KeyOutcome::EscKey) {
      edit.active = false;
      return PathEdit::Aborted;
    }
    if (key.outcome == console::KeyOutcome::OtherKey) {
      // read_key has already blanked the character on the screen.
      if (key.scan == pc::scan::Backspace && edit.length > 0) --edit.length;
      continue;
    }
    if (key.character == Enter) {
      edit.active = false;
      if (edit.length == 0) return PathEdit::Aborted;
      dd.name_scratch[edit.length] = 0;
      return PathEdit::Entered;
    }
    // A full line keeps its last byte for the terminating zero.
    if (edit.length >= console::LineEdit::MaxLength) continue;
    dd.name_scratch[edit.length] = key.character;
    ++edit.length;
  }
}

}  // namespace report
