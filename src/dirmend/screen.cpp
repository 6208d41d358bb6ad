/*
 * Writes texts cell by cell into colour text memory, keeping the next cell and the current line's
 * start as byte offsets that carry over between texts. Clearing the screen resets both offsets but
 * leaves patcher_attribute as it was.
 */
#include "dirmend/screen.h"

namespace dirmend {
namespace {
constexpr std::uint8_t AttributeCode = 0xFF;
constexpr std::uint8_t NewLine = 0x0D;
constexpr std::uint16_t RowBytes = pc::cell_offset(1, 0);
constexpr std::uint8_t ExitRow = 15;
}  // namespace

void PatcherScreen::write_screen_text(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte == 0x00) break;
    if (byte == AttributeCode) {
      // An FFh at the very end has no attribute byte behind it, so the old attribute stays.
      if (++i == text.size()) break;
      patcher_attribute = static_cast<std::uint8_t>(text[i]);
    } else if (byte == NewLine) {
      // Counted from the line's start, not the writing position: a line begun at 0 is followed by
      // 160.
      patcher_line_start = static_cast<std::uint16_t>(patcher_line_start + RowBytes);
      patcher_text_pos = patcher_line_start;
    } else {
      pc_.video.poke_cell(Segment, patcher_text_pos, byte, patcher_attribute);
      patcher_text_pos = static_cast<std::uint16_t>(patcher_text_pos + 2);
    }
  }
}

void PatcherScreen::clear_text_screen(std::uint8_t attribute) {
  for (int row = 0; row < pc::ScreenRows; ++row) {
    for (int column = 0; column < pc::ScreenColumns; ++column) {
      pc_.video.poke_cell(Segment, pc::cell_offset(row, column), ' ', attribute);
    }
  }
  patcher_line_start = 0;
  patcher_text_pos = 0;
}

pc::Key PatcherScreen::wait_key() {
  pc::Key key = pc_.keyboard.wait_key();
  if (key.character >= 'a' && key.character <= 'z') {
    key.character = static_cast<std::uint8_t>(key.character - 'a' + 'A');
  }
  return key;
}

void PatcherScreen::place_exit_cursor() {
  pc_.video.set_cursor(ExitRow, 0);
}

void PatcherScreen::ring_bell() {
  // DOS stops at the dollar sign without printing it.
  pc_.dos.string_out("\x07$");
}

}  // namespace dirmend
