// The small console operations every screen uses: bell, key pause, menu lines, spinner.
#include "console/console.h"

#include <array>

namespace console {
namespace {
using namespace console::literals;
constexpr std::array<std::uint8_t, 4> Spinner{'|', '/', '-', '\\'};
}  // namespace

void Console::beep() {
  links_.summary_pending = false;
  pc_.dos.string_out("\x07$");
}

KeyResult Console::press_a_key() {
  print_inline("{A70} PRESS A KEY {A07}"_text);
  return read_key();
}

void Console::next_menu_line() {
  set_cursor(cursor_.row + 2, 15);
}

void Console::advance_spinner() {
  save_cursor();
  set_cursor(0, 11);
  const std::uint8_t character = Spinner[spinner_position_];
  spinner_position_ = (spinner_position_ + 1) % Spinner.size();
  put_char(character);
  restore_cursor();
}

}  // namespace console
