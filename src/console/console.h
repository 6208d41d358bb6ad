// DRIFTDET's console: the screen writer (its own cursor and colour, straight into screen
// memory) and the keyboard with its small prompts.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/inline_text.h"
#include "console/key_result.h"
#include "pc/pc.h"

namespace console {

struct ScreenCursor {
  std::uint8_t row = 0;
  std::uint8_t column = 0;
  std::uint16_t offset = 0;  // pc::cell_offset(row, column)
  friend bool operator==(const ScreenCursor&, const ScreenCursor&) = default;
};

// For every row of the screen: whether a line was written into its last column, and so went
// on at the start of the row below (or left it empty, when the line ended right there).
using RowsRunOn = std::bitset<pc::ScreenRows>;

// The line editor's fields: LineEditActive and LineEditLength. They are per-command state
// (the data area's CommandState holds them); read_key only reads them.
struct LineEdit {
  // A line holds at most this many characters (and its terminating zero); read_key does not
  // echo a character typed into a full line.
  static constexpr std::uint16_t MaxLength = 119;
  bool active = false;
  std::uint16_t length = 0;
};

// DigitsToText and DigitTextPos: print_number appends its digits to a caller's buffer instead
// of the screen. Per-command state as well. `pos` is the room left from DigitTextPos on.
struct DigitText {
  bool on = false;
  std::span<std::uint8_t> pos;
};

// What the console reads and writes outside itself, all in the program's data area.
struct ConsoleLinks {
  bool& summary_pending;  // cleared by beep
  LineEdit& line_edit;
  DigitText& digit_text;
};

class Console {
 public:
  Console(pc::Pc& pc, ConsoleLinks links) : pc_(pc), links_(links) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Screen writer.
  void print_inline(InlineText text);
  void write_byte(std::uint8_t byte);
  void put_char(std::uint8_t byte);
  // Up to the first zero byte (or the end of the bytes).
  void print_string(std::span<const std::uint8_t> text);
  void print_string(std::string_view text);
  // Text of a listing or reference file (a location, a file line), up to its first zero
  // byte: every byte is a character cell with its glyph, never a control, so a name holding
  // FFh or FEh neither changes the colour nor clears the screen. The hardware cursor ends
  // behind the last character, as print_string leaves it.
  void print_glyphs(std::span<const std::uint8_t> text);
  void print_number(std::uint16_t number);
  void set_cursor(std::uint8_t row, std::uint8_t column);
  void newline();
  void clear_screen();
  void park_cursor();
  void save_cursor();
  void restore_cursor();
  // Pairs of (character, count) up to a pair whose character is 00h.
  void draw_runs(std::span<const std::uint8_t> runs);
  void detect_video();

  // Keyboard and prompts.
  KeyResult read_key();
  KeyResult read_menu_key();
  void beep();
  KeyResult press_a_key();
  void next_menu_line();
  void advance_spinner();

  // The writer's state.
  std::uint8_t text_attribute() const { return text_attribute_; }
  void set_text_attribute(std::uint8_t attribute) { text_attribute_ = attribute; }
  ScreenCursor screen_cursor() const { return cursor_; }
  ScreenCursor saved_cursor() const { return saved_; }
  bool keep_cursor() const { return keep_cursor_; }
  bool attribute_pending() const { return attribute_pending_; }
  std::uint16_t screen_segment() const { return screen_segment_; }
  bool snow_wait() const { return snow_wait_; }
  std::uint16_t crt_status_port() const { return crt_status_port_; }
  // The rows a line ran on from: cleared with the screen, moved with it when it scrolls. It
  // tells where a screen line ends, which the cells alone cannot tell (a long name may hold a
  // blank in the last column, in the colour of a cleared cell).
  const RowsRunOn& rows_run_on() const { return rows_run_on_; }
  // Index into "|/-\" of the spinner's next character.
  std::size_t spinner_position() const { return spinner_position_; }

 private:
  void control(std::uint8_t byte);
  void write_cell(std::uint8_t character);
  // Characters (no controls) into consecutive cells from the cursor on, as write_cell puts
  // each; `cursor_follows`: as put_char puts each, which leaves the hardware cursor behind it.
  void draw_plain(std::span<const std::uint8_t> characters, bool cursor_follows);

  pc::Pc& pc_;
  ConsoleLinks links_;

  std::uint8_t text_attribute_ = 0x07;
  ScreenCursor cursor_{};
  bool keep_cursor_ = false;
  bool attribute_pending_ = false;
  std::uint16_t screen_segment_ = pc::ColourSegment;
  bool snow_wait_ = false;
  std::uint16_t crt_status_port_ = 0;
  ScreenCursor saved_{};
  RowsRunOn rows_run_on_{};
  bool menu_key_mode_ = false;
  std::size_t spinner_position_ = 0;
};

}  // namespace console
