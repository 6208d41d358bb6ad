#include "picker/picker_screen.h"

#include "data_area/driftdet.h"
#include "pc/keyboard.h"
#include "picker/candidate_column.h"
#include "picker/picker_help.h"

namespace picker {
namespace {
using namespace console::literals;

// Lowered before it is tested: a page key makes one step less than this.
constexpr std::uint8_t PageRepeat = 24;

enum class Step : std::uint8_t { Up, Down, Chosen, Esc };

// The next step: one owed to a page key, or the next key that means something.
Step next_step(data_area::Driftdet& dd) {
  data_area::PickerState& p = dd.command.picker;
  for (;;) {
    if (p.page_up_repeat != 0) {
      if (--p.page_up_repeat != 0) return Step::Up;
    } else if (p.page_down_repeat != 0) {
      if (--p.page_down_repeat != 0) return Step::Down;
    }
    const console::KeyResult key = dd.console.read_menu_key();
    if (key.outcome == console::KeyOutcome::EscKey) return Step::Esc;
    switch (key.scan) {
      case pc::scan::Enter:
        return Step::Chosen;
      case pc::scan::Down:
        return Step::Down;
      case pc::scan::Up:
        return Step::Up;
      case pc::scan::PgUp:
        p.page_up_repeat = PageRepeat;
        break;
      case pc::scan::PgDn:
        p.page_down_repeat = PageRepeat;
        break;
      default:
        break;  // ignored, nothing is drawn
    }
  }
}

}  // namespace

PickOutcome picker_screen(data_area::Driftdet& dd) {
  console::Console& c = dd.console;
  data_area::PickerState& p = dd.command.picker;
  c.print_inline("{A07}{CLS}{A0F}"_text);
  show_current_dir(dd);
  p.top_record = 0;
  if (p.older_picked) {
    // Written once: later drawings leave row 2 alone.
    c.set_cursor(2, 15);
    c.print_inline("{A0E}NOTE: \"{KEEP}"_text);
    c.print_string(dd.name_scratch);
    c.print_inline("\" was selected for OLDer file{KEEP}"_text);
  }
  for (;;) {
    draw_candidate_column(dd);
    show_picker_help(dd);
    switch (next_step(dd)) {
      case Step::Up:
        move_highlight_up(dd);
        break;
      case Step::Down:
        move_highlight_down(dd);
        break;
      case Step::Chosen:
        take_highlighted_name(dd);
        return PickOutcome::Chosen;
      case Step::Esc:
        return PickOutcome::Esc;
    }
  }
}

}  // namespace picker
