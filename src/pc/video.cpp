/*
 * Keeps the text screen of the virtual PC: two screen buffers, a cursor and a mode, with the
 * answers a program gets from BIOS data and ports. Programs write either buffer by segment through
 * the poke methods, while mode setting, scrolling and teletype output work on the one the adapter
 * displays. Whatever alters the buffers or the cursor after construction ends in changed().
 */
#include "pc/video.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace pc {
namespace {

constexpr std::uint8_t BlankAttribute = 0x07;

std::uint8_t initial_mode(Adapter adapter) {
  return adapter == Adapter::Mda ? 0x07 : 0x03;
}

}  // namespace

Video::Video(Adapter adapter, Frontend& frontend)
    : adapter_(adapter),
      frontend_(frontend),
      watched_(frontend.watches_screen()),
      mode_(initial_mode(adapter)) {
  // Both buffers start blank whatever the adapter, since memory() hands out either one.
  for (auto* screen : {&colour_, &mono_}) {
    for (std::size_t i = 0; i < screen->size(); i += 2) {
      (*screen)[i] = ' ';
      (*screen)[i + 1] = BlankAttribute;
    }
  }
}

std::span<std::uint8_t, ScreenBytes> Video::memory(std::uint16_t segment) {
  if (segment == ColourSegment) return colour_;
  if (segment == MonoSegment) return mono_;
  throw std::invalid_argument("no screen memory at this segment");
}

std::span<const std::uint8_t, ScreenBytes> Video::memory(std::uint16_t segment) const {
  if (segment == ColourSegment) return colour_;
  if (segment == MonoSegment) return mono_;
  throw std::invalid_argument("no screen memory at this segment");
}

std::uint16_t Video::displayed_segment() const {
  return adapter_ == Adapter::Mda ? MonoSegment : ColourSegment;
}

void Video::poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  // Tested before the segment is looked up, so an offset past the screen is ignored even where
  // memory() would throw.
  if (offset >= ScreenBytes) return;
  memory(segment)[offset] = value;
  changed();
}

void Video::poke_cell(std::uint16_t segment, std::uint16_t offset, std::uint8_t character,
                      std::uint8_t attribute) {
  // A cell is written whole or not at all: at offset 3999 the attribute would fall outside the
  // 4000 bytes.
  if (offset + 1 >= ScreenBytes) return;
  auto screen = memory(segment);
  screen[offset] = character;
  screen[offset + 1] = attribute;
  changed();
}

void Video::poke_cells(std::uint16_t segment, std::uint16_t offset,
                       std::span<const std::uint8_t> characters, std::uint8_t attribute) {
  auto screen = memory(segment);
  for (const std::uint8_t character : characters) {
    // Text running past the last cell is cut there, and the cells already written stay.
    if (offset + 1 >= ScreenBytes) break;
    screen[offset] = character;
    screen[offset + 1] = attribute;
    offset = static_cast<std::uint16_t>(offset + 2);
  }
  changed();
}

std::uint8_t Video::peek(std::uint16_t segment, std::uint16_t offset) const {
  if (offset >= ScreenBytes) return 0;
  return memory(segment)[offset];
}

// Clears the displayed buffer only and sends the cursor home; the other buffer keeps its contents.
void Video::set_video_mode(std::uint8_t mode) {
  mode_ = mode;
  auto screen = memory(displayed_segment());
  for (std::size_t i = 0; i < screen.size(); i += 2) {
    screen[i] = ' ';
    screen[i + 1] = BlankAttribute;
  }
  cursor_ = {};
  changed();
}

void Video::set_cursor(std::uint8_t row, std::uint8_t column) {
  cursor_ = {row, column};
  changed();
}

void Video::scroll_up(std::uint8_t lines, std::uint8_t attribute, std::uint8_t top,
                      std::uint8_t left, std::uint8_t bottom, std::uint8_t right) {
  // The window is clipped to the screen first, so the height and width below count only rows and
  // columns that exist.
  bottom = std::min<std::uint8_t>(bottom, ScreenRows - 1);
  right = std::min<std::uint8_t>(right, ScreenColumns - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  // Zero lines clears the window, as does any count of its height or more: for rows 5 to 10 the
  // height is 6, so every source row lies below the window and blanks are copied.
  if (lines == 0 || lines >= height) lines = static_cast<std::uint8_t>(height);
  auto screen = memory(displayed_segment());
  // Row by row: the window's part of each row is one piece of memory.
  const auto width = static_cast<std::size_t>(right - left + 1) * 2;
  std::array<std::uint8_t, ScreenColumns * 2> blank_row;
  for (std::size_t at = 0; at < blank_row.size(); at += 2) {
    blank_row[at] = ' ';
    blank_row[at + 1] = attribute;
  }
  // Goes downwards because each row's source lies below it: with one line, row 5 takes row 6
  // before row 6 is overwritten.
  for (int row = top; row <= bottom; ++row) {
    std::uint8_t* to = screen.data() + cell_offset(row, left);
    const int from = row + lines;
    std::memmove(to, from <= bottom ? screen.data() + cell_offset(from, left) : blank_row.data(),
                 width);
  }
  changed();
}

EgaInfo Video::ega_info() const {
  if (adapter_ == Adapter::Vga) return EgaInfo{.bh = 0x00, .bl = 0x03};
  return EgaInfo{};
}

std::uint8_t Video::bios_byte(std::uint16_t offset) const {
  switch (offset) {
    case 0x49:
      return mode_;
    case 0x63:
      return static_cast<std::uint8_t>(bios_word(0x63) & 0xFF);
    case 0x64:
      return static_cast<std::uint8_t>(bios_word(0x63) >> 8);
    case 0x87:
      // EGA flags: bit 3 clear means the EGA/VGA is the active display.
      return adapter_ == Adapter::Vga ? 0x60 : 0x00;
    default:
      return 0;
  }
}

// Words are put together from two bytes, low byte first, except those answered directly. 63h must
// be one of these, since bios_byte() takes its bytes 63h and 64h from here and the two would
// otherwise call each other without end.
std::uint16_t Video::bios_word(std::uint16_t offset) const {
  if (offset == 0x63) return adapter_ == Adapter::Mda ? 0x03B4 : 0x03D4;
  if (offset == 0x4A) return ScreenColumns;
  return static_cast<std::uint16_t>(bios_byte(offset) | (bios_byte(offset + 1) << 8));
}

std::uint8_t Video::in_port(std::uint16_t port) const {
  // Status register: bit 0 (display enable off, retrace) and bit 3 (vertical retrace) set.
  if (port == 0x3DA || port == 0x3BA) return 0x09;
  return 0xFF;
}

void Video::line_feed() {
  // Also catches a cursor parked below the screen: the screen scrolls one line and the cursor
  // lands on the last row, its column unchanged.
  if (cursor_.row >= ScreenRows - 1) {
    scroll_up(1, 0x07, 0, 0, ScreenRows - 1, ScreenColumns - 1);
    cursor_.row = ScreenRows - 1;
  } else {
    ++cursor_.row;
  }
}

void Video::teletype(std::uint8_t byte) {
  switch (byte) {
    case 0x0D:
      cursor_.column = 0;
      break;
    case 0x0A:
      line_feed();
      break;
    case 0x08:
      // Backspace only moves the cursor: it erases nothing and stops at column 0.
      if (cursor_.column > 0) --cursor_.column;
      break;
    default:
      // A parked cursor is brought back first, as row 25, column 0 gives offset 4000, just past
      // the buffer.
      if (cursor_.row >= ScreenRows) line_feed();
      // Only the character is written; the cell keeps its attribute.
      memory(displayed_segment())[cell_offset(cursor_.row, cursor_.column)] = byte;
      // Wraps as soon as column 79 is filled, so a character in the bottom right cell scrolls the
      // screen at once.
      if (++cursor_.column >= ScreenColumns) {
        cursor_.column = 0;
        line_feed();
      }
      break;
  }
  changed();
}

}  // namespace pc
