// The keyboard BIOS (INT 16h) of the virtual PC, and the keys of a US layout.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/frontend.h"
#include "pc/types.h"
#include "pc/video.h"

namespace pc {

class Keyboard {
 public:
  Keyboard(Video& video, Frontend& frontend) : video_(video), frontend_(frontend) {}
  // Service 00h: waits for a key.
  Key wait_key() { return frontend_.wait_key(video_); }

 private:
  Video& video_;
  Frontend& frontend_;
};

// The key that types this ASCII character on a US keyboard (with Shift or Ctrl as needed),
// or nothing for bytes that no key types.
std::optional<Key> key_for_character(std::uint8_t character);

// Keys with fixed codes.
namespace keys {
inline constexpr Key Enter{0x0D, 0x1C};
inline constexpr Key Esc{0x1B, 0x01};
inline constexpr Key Backspace{0x08, 0x0E};
inline constexpr Key Tab{0x09, 0x0F};
inline constexpr Key ShiftTab{0x00, 0x0F};
inline constexpr Key Space{0x20, 0x39};
inline constexpr Key Up{0x00, 0x48};
inline constexpr Key Down{0x00, 0x50};
inline constexpr Key Left{0x00, 0x4B};
inline constexpr Key Right{0x00, 0x4D};
inline constexpr Key PgUp{0x00, 0x49};
inline constexpr Key PgDn{0x00, 0x51};
inline constexpr Key Home{0x00, 0x47};
inline constexpr Key End{0x00, 0x4F};
inline constexpr Key Ins{0x00, 0x52};
inline constexpr Key Del{0x00, 0x53};
// F1 to F10: scan codes 3Bh to 44h.
constexpr Key function(int n) {
  return Key{0x00, static_cast<std::uint8_t>(0x3A + n)};
}
// Alt and a letter: character 00h, the letter's scan code.
std::optional<Key> alt(char letter);
// Ctrl and a letter: character 01h..1Ah, the letter's scan code.
std::optional<Key> ctrl(char letter);
// The numeric keypad with NumLock on: the digit (or '.') and the keypad scan code.
std::optional<Key> keypad(char digit_or_dot);
// A key that types a character (CharKey), by its ASCII character.
Key typed(char character);
}  // namespace keys

}  // namespace pc
