// Turns the bytes a terminal sends into the keys the PC keyboard BIOS gives (US layout).
//
// Pure: it is fed bytes, one at a time, and hands out keys. Escape sequences (CSI "ESC [",
// SS3 "ESC O", the Linux console's "ESC [ [") are decoded in the common xterm, VT220, rxvt
// and Linux console forms, plus any sequences added from the terminal's description. ESC
// followed by a letter or digit is Alt and that key. A lone ESC, or a sequence that stops
// short, stays pending until flush() says no more bytes followed in time. Unknown complete
// sequences are dropped; nothing the terminal sends can make it type garbage.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/types.h"

namespace terminal {

class KeyDecoder {
 public:
  KeyDecoder();

  // A sequence that gives a key, as the terminal's description names it. Only sequences
  // that start with ESC and have more bytes are taken; they come before the built-in forms.
  void add_sequence(std::string_view bytes, pc::Key key);

  void feed(std::uint8_t byte);
  // No further byte came in time: whatever is pending is taken as it stands (a lone ESC is
  // the Esc key).
  void flush();
  // True while a sequence or a character is incomplete.
  bool pending() const { return !partial_.empty() || skipping_ || !utf8_.empty(); }

  std::optional<pc::Key> next();

 private:
  void feed_plain(std::uint8_t byte);
  void feed_utf8(std::uint8_t byte);
  void evaluate();
  void emit(std::optional<pc::Key> key);
  // Takes back the ESC of partial_ as the Esc key and feeds the bytes after it again.
  void give_up_sequence();

  std::vector<std::pair<std::string, pc::Key>> sequences_;
  std::string partial_;    // an escape sequence so far, from its ESC
  bool skipping_ = false;  // inside an overlong CSI sequence, dropped up to its final byte
  std::string utf8_;       // a UTF-8 character so far
  std::deque<pc::Key> keys_;
};

// Every key in a run of bytes, as if nothing more followed.
std::vector<pc::Key> decode_keys(std::span<const std::uint8_t> bytes);

}  // namespace terminal
