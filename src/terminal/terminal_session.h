// The terminal in screen mode for the run of a program: ncurses set up on standard input and
// output (raw keys, no echo, application keypad), and put back when the session ends.
#pragma once

#include <string>

#include "terminal/attribute_style.h"
#include "terminal/emergency_restore.h"
#include "terminal/key_decoder.h"

struct screen;

namespace terminal {

class TerminalSession {
 public:
  // Throws std::runtime_error when the terminal cannot be driven (an unknown TERM...).
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Leaves screen mode: the terminal is as it was before. Safe to call twice.
  void close();

  ColourDepth depth() const { return depth_; }
  int colour_pairs() const { return colour_pairs_; }
  // The key sequences that the terminal's description names, added to a decoder.
  void add_terminal_keys(KeyDecoder& decoder) const;
  // Prepares the bytes that put the screen back after a signal, for the current size.
  void update_reset_sequence();

 private:
  EmergencyRestore restore_;
  struct screen* screen_ = nullptr;
  ColourDepth depth_ = ColourDepth::None;
  int colour_pairs_ = 0;
  std::string keypad_local_;
};

// Takes the user's locale; where its character set is not UTF-8, UTF-8 is used all the same
// so that the screen's glyphs reach the terminal intact.
void use_utf8_locale();

}  // namespace terminal
