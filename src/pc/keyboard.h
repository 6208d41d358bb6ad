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

// The scan codes of the keys that programs tell apart.
namespace scan {
inline constexpr std::uint8_t Esc = 0x01;
inline constexpr std::uint8_t Backspace = 0x0E;
inline constexpr std::uint8_t Tab = 0x0F;
inline constexpr std::uint8_t Enter = 0x1C;
inline constexpr std::uint8_t Space = 0x39;
inline constexpr std::uint8_t F1 = 0x3B;  // to F10 at 44h
inline constexpr std::uint8_t Home = 0x47;
inline constexpr std::uint8_t Up = 0x48;
inline constexpr std::uint8_t PgUp = 0x49;
inline constexpr std::uint8_t Left = 0x4B;
inline constexpr std::uint8_t Right = 0x4D;
inline constexpr std::uint8_t End = 0x4F;
inline constexpr std::uint8_t Down = 0x50;
inline constexpr std::uint8_t PgDn = 0x51;
inline constexpr std::uint8_t Ins = 0x52;
inline constexpr std::uint8_t Del = 0x53;  // the last key of the numeric keypad
}  // namespace scan

// Keys with fixed codes.
namespace keys {
inline constexpr Key Enter{0x0D, scan::Enter};
inline constexpr Key Esc{0x1B, scan::Esc};
inline constexpr Key Backspace{0x08, scan::Backspace};
inline constexpr Key Tab{0x09, scan::Tab};
inline constexpr Key ShiftTab{0x00, scan::Tab};
inline constexpr Key Space{0x20, scan::Space};
inline constexpr Key Up{0x00, scan::Up};
inline constexpr Key Down{0x00, scan::Down};
inline constexpr Key Left{0x00, scan::Left};
inline constexpr Key Right{0x00, scan::Right};
inline constexpr Key PgUp{0x00, scan::PgUp};
inline constexpr Key PgDn{0x00, scan::PgDn};
inline constexpr Key Home{0x00, scan::Home};
inline constexpr Key End{0x00, scan::End};
inline constexpr Key Ins{0x00, scan::Ins};
inline constexpr Key Del{0x00, scan::Del};
// F1 to F10.
constexpr Key function(int n) {
  return Key{0x00, static_cast<std::uint8_t>(scan::F1 + n - 1)};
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
