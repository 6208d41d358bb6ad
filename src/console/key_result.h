// The result of read_key and read_menu_key.
#pragma once

#include <cstdint>

namespace console {

enum class KeyOutcome : std::uint8_t {
  CharKey,   // a key that types a character
  OtherKey,  // a key that types nothing, or Backspace
  EscKey,
};

struct KeyResult {
  KeyOutcome outcome = KeyOutcome::OtherKey;
  std::uint8_t character = 0;  // 00h for extended keys; menu keys fold a..z to A..Z
  std::uint8_t scan = 0;       // always as read
  friend bool operator==(const KeyResult&, const KeyResult&) = default;
};

}  // namespace console
