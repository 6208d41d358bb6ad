// The virtual PC's screen, keyboard and bell on a real terminal.
//
// The displayed 80 x 25 screen is drawn at the terminal's top-left, CP437 bytes as their
// glyphs and attributes as colours. Only cells that changed since the last drawing are sent.
// The terminal is brought up to date whenever the program waits for a key, at the bell, and
// at most every 1/30 s while the program writes. A terminal smaller than 80 x 25 shows a
// notice instead until it is made larger.
#pragma once

#include <time.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/frontend.h"
#include "pc/types.h"
#include "terminal/colour_pairs.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_session.h"

namespace terminal {

class TerminalFrontend final : public pc::Frontend {
 public:
  // program_name: how the notice of a too small window names the program.
  TerminalFrontend(TerminalSession& session, std::string program_name);

  pc::Key wait_key(const pc::Video& video) override;
  void bell(const pc::Video& video) override;
  void screen_changed(const pc::Video& video) override;

  // Shows the notice until the terminal is at least 80 x 25.
  void wait_for_room();

 private:
  bool fits() const;
  void draw(const pc::Video& video);
  void draw_cells(std::span<const std::uint8_t, pc::ScreenBytes> screen);
  void show_notice();
  // The terminal has a new size: everything is drawn again.
  void resized();
  // Notices a new size while the program writes (no key is read then).
  void check_size();
  // One byte from the terminal, or a resize (true) ; waits timeout_ms (-1: for ever).
  enum class Input { Byte, Resize, Timeout };
  Input read_input(int timeout_ms, std::uint8_t& byte);
  void set_cursor_visible(bool visible);
  short pair_for(int combination);

  TerminalSession& session_;
  std::string program_name_;
  KeyDecoder decoder_;
  ColourPairs pairs_;
  std::array<std::uint8_t, pc::ScreenBytes> drawn_{};
  bool drawn_valid_ = false;
  // The colour combination each drawn cell shows, and how many cells show each.
  std::array<std::int16_t, pc::ScreenRows * pc::ScreenColumns> cell_combination_{};
  std::vector<int> cells_showing_;
  bool notice_shown_ = false;
  int cursor_visible_ = -1;
  timespec last_draw_{};
};

}  // namespace terminal
