// The screen writer: InlineText, characters, cursor and clearing.
#include "console/console.h"

#include <algorithm>
#include <array>

#include "bytes/line_ends.h"
#include "console/decimal_digits.h"

namespace console {
namespace {
constexpr std::uint8_t LastRow = 24;
constexpr std::uint8_t LastColumn = 79;

// The bytes that move the cursor or clear the screen instead of being written.
bool is_control(std::uint8_t byte) {
  switch (byte) {
    case control::Cls:
    case control::Home:
    case control::NewLine:
    case control::Down:
    case control::Up:
    case control::Left:
    case control::Right:
    case control::Keep:
      return true;
    default:
      return false;
  }
}

// A byte that is written as a character: neither a control, the attribute byte nor the end.
bool plain(std::uint8_t byte) {
  return !is_control(byte) && byte != control::Attribute && byte != control::End;
}

// How many bytes from the start of `text` are plain.
std::size_t plain_run(std::span<const std::uint8_t> text) {
  std::size_t end = 0;
  while (end < text.size() && plain(text[end])) ++end;
  return end;
}

}  // namespace

void Console::print_inline(InlineText text) {
  keep_cursor_ = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::uint8_t byte = text[at];
    if (byte == control::End && !attribute_pending_) break;
    // A run of characters goes in as write_byte would write each.
    if (const std::size_t run = plain_run(text.subspan(at));
        run > 0 && !attribute_pending_ && !snow_wait_) {
      draw_plain(text.subspan(at, run), false);
      at += run;
      continue;
    }
    write_byte(byte);
    ++at;
  }
  // The end of the view is the text's terminating zero. A text ending in FFh leaves
  // AttributePending on: the next byte written takes it, as in one long text.
  if (keep_cursor_) {
    set_cursor(cursor_.row, cursor_.column);
  } else {
    park_cursor();
  }
}

void Console::write_byte(std::uint8_t byte) {
  if (byte == control::Attribute) {
    attribute_pending_ = true;
    return;
  }
  if (attribute_pending_) {
    attribute_pending_ = false;
    text_attribute_ = byte;
    return;
  }
  if (is_control(byte)) {
    control(byte);
  } else {
    write_cell(byte);
  }
}

void Console::control(std::uint8_t byte) {
  switch (byte) {
    case control::Cls:
      clear_screen();
      break;
    case control::Home:
      set_cursor(0, 0);
      break;
    case control::NewLine:
      newline();
      break;
    case control::Down:
      if (cursor_.row < LastRow) set_cursor(cursor_.row + 1, cursor_.column);
      break;
    case control::Up:
      if (cursor_.row > 0) set_cursor(cursor_.row - 1, cursor_.column);
      break;
    case control::Left:
      if (cursor_.column > 0) set_cursor(cursor_.row, cursor_.column - 1);
      break;
    case control::Right:
      if (cursor_.column < LastColumn) {
        set_cursor(cursor_.row, cursor_.column + 1);
      } else {
        set_cursor(cursor_.row + 1, 0);
      }
      break;
    case control::Keep:
      keep_cursor_ = true;
      break;
    default:
      break;
  }
}

void Console::write_cell(std::uint8_t character) {
  if (snow_wait_) {
    // Writing outside the retrace makes snow on a CGA.
    while ((pc_.video.in_port(crt_status_port_) & 0x01) == 0) {
    }
  }
  pc_.video.poke_cell(screen_segment_, cursor_.offset, character, text_attribute_);
  if (cursor_.column == LastColumn && cursor_.row <= LastRow) rows_run_on_.set(cursor_.row);
  cursor_.offset = static_cast<std::uint16_t>(cursor_.offset + 2);
  ++cursor_.column;
  if (cursor_.column > LastColumn) newline();
}

void Console::put_char(std::uint8_t byte) {
  const std::array<std::uint8_t, 2> text{byte, control::Keep};
  print_inline(text);
}

void Console::print_string(std::span<const std::uint8_t> text) {
  // Each byte as put_char writes it; a run of characters goes in as put_char would write each.
  for (std::size_t at = 0; at < text.size() && text[at] != 0;) {
    const std::size_t run = plain_run(text.subspan(at));
    if (run == 0 || attribute_pending_ || snow_wait_) {
      put_char(text[at]);
      ++at;
      continue;
    }
    draw_plain(text.subspan(at, run), true);
    keep_cursor_ = true;
    set_cursor(cursor_.row, cursor_.column);
    at += run;
  }
}

void Console::print_glyphs(std::span<const std::uint8_t> text) {
  const auto zero = std::ranges::find(text, control::End);
  const auto length = static_cast<std::size_t>(zero - text.begin());
  if (length == 0) return;
  if (snow_wait_) {
    // Each cell after its retrace wait, the hardware cursor behind it as put_char leaves it.
    for (const std::uint8_t character : text.first(length)) {
      write_cell(character);
      set_cursor(cursor_.row, cursor_.column);
    }
  } else {
    draw_plain(text.first(length), true);
  }
  keep_cursor_ = true;
  set_cursor(cursor_.row, cursor_.column);
}

void Console::draw_plain(std::span<const std::uint8_t> characters, bool cursor_follows) {
  // A row's piece at a time, with the cells, the cursors and the run-on rows that writing
  // each character by itself gives.
  while (!characters.empty()) {
    const std::size_t room = cursor_.column <= LastColumn ? LastColumn + 1 - cursor_.column : 1;
    const std::size_t count = std::min(room, characters.size());
    pc_.video.poke_cells(screen_segment_, cursor_.offset, characters.first(count), text_attribute_);
    const auto last = static_cast<std::uint8_t>(cursor_.column + count - 1);
    if (last == LastColumn && cursor_.row <= LastRow) rows_run_on_.set(cursor_.row);
    cursor_.offset = static_cast<std::uint16_t>(cursor_.offset + 2 * count);
    cursor_.column = static_cast<std::uint8_t>(last + 1);
    characters = characters.subspan(count);
    if (cursor_.column > LastColumn) {
      // The new line at the end of the row starts from the hardware cursor: put_char leaves it
      // behind each character, so there it stands behind the one before the last (a row's
      // only character finds it where the text before left it).
      if (cursor_follows && count > 1) pc_.video.set_cursor(cursor_.row, last);
      newline();
    }
  }
}

void Console::print_string(std::string_view text) {
  print_string(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void Console::print_number(std::uint16_t number) {
  DigitText& text = links_.digit_text;
  const DecimalDigits digits = decimal_digits(number);
  for (const std::uint8_t digit : digits.text()) {
    if (!text.on) {
      put_char(digit);
    } else if (text.pos.size() >= 2) {
      // The caller's buffer has room for the digit and the zero behind it; a full buffer
      // takes no more digits rather than being overrun.
      text.pos[0] = digit;
      text.pos[1] = 0;
      text.pos = text.pos.subspan(1);
    }
  }
}

void Console::set_cursor(std::uint8_t row, std::uint8_t column) {
  pc_.video.set_cursor(row, column);
  cursor_ = ScreenCursor{row, column, pc::cell_offset(row, column)};
}

void Console::newline() {
  // The console's line feed on the last row (or below it) scrolls the whole screen up.
  const bool scrolls = pc_.video.cursor().row >= LastRow;
  pc_.dos.char_out(bytes::Cr);
  pc_.dos.char_out(bytes::Lf);
  if (scrolls) rows_run_on_ >>= 1;  // row r + 1 becomes row r; the new bottom row is blank
  const pc::CursorPosition at = pc_.video.cursor();
  set_cursor(at.row, at.column);
}

void Console::clear_screen() {
  pc_.video.scroll_up(0, text_attribute_, 0, 0, LastRow, LastColumn);
  rows_run_on_.reset();
  set_cursor(0, 0);
}

void Console::park_cursor() {
  pc_.video.set_cursor(pc::ParkedRow, 0);
}

void Console::save_cursor() {
  saved_ = cursor_;
}

void Console::restore_cursor() {
  set_cursor(saved_.row, saved_.column);
}

void Console::draw_runs(std::span<const std::uint8_t> runs) {
  for (std::size_t i = 0; i + 1 < runs.size() && runs[i] != 0; i += 2) {
    for (int n = 0; n < runs[i + 1]; ++n) write_byte(runs[i]);
  }
}

}  // namespace console
