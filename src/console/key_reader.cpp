// read_key and read_menu_key: every key of the program comes through here.
#include "console/console.h"

#include "pc/keyboard.h"

namespace console {
namespace {
using namespace console::literals;

constexpr std::uint8_t Esc = 0x1B;
constexpr std::uint8_t LastColumn = 79;
}  // namespace

KeyResult Console::read_key() {
  const pc::Key key = pc_.keyboard.wait_key();
  auto result = [&key](KeyOutcome outcome) { return KeyResult{outcome, key.character, key.scan}; };
  if (key.character == 0x00) return result(KeyOutcome::OtherKey);
  if (key.character == Esc) return result(KeyOutcome::EscKey);
  if (key.scan == pc::scan::Tab) return result(KeyOutcome::OtherKey);
  // Function keys, NumLock, ScrollLock and the whole numeric keypad type nothing here.
  if (key.scan >= pc::scan::F1 && key.scan <= pc::scan::Del) {
    return result(KeyOutcome::OtherKey);
  }
  if (menu_key_mode_) {
    return result(key.scan == pc::scan::Backspace ? KeyOutcome::OtherKey : KeyOutcome::CharKey);
  }
  if (key.scan == pc::scan::Backspace) {
    if (links_.line_edit.active && links_.line_edit.length == 0) {
      return result(KeyOutcome::OtherKey);
    }
    if (links_.line_edit.active && cursor_.column == 0 && cursor_.row > 0) {
      // A line that wrapped has its last character at the end of the row above: erase that
      // one, so the screen keeps showing the line as stored.
      const std::uint8_t row = static_cast<std::uint8_t>(cursor_.row - 1);
      set_cursor(row, LastColumn);
      print_inline(" "_text);
      set_cursor(row, LastColumn);
    } else {
      print_inline("{LEFT} {LEFT}{KEEP}"_text);
    }
    return KeyResult{KeyOutcome::OtherKey, 0x08, key.scan};
  }
  // A full line takes nothing more but its Enter; the editor refuses the character.
  const bool line_full = links_.line_edit.active && links_.line_edit.length >= LineEdit::MaxLength;
  if (line_full && key.character != '\r') return result(KeyOutcome::CharKey);
  put_char(key.character);
  return result(KeyOutcome::CharKey);
}

KeyResult Console::read_menu_key() {
  menu_key_mode_ = true;
  KeyResult key = read_key();
  menu_key_mode_ = false;
  if (key.outcome == KeyOutcome::CharKey && key.character >= 'a' && key.character <= 'z') {
    key.character = static_cast<std::uint8_t>(key.character - 0x20);
  }
  return key;
}

}  // namespace console
