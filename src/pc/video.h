// Text screen memory and the video BIOS of the virtual PC.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "pc/frontend.h"
#include "pc/types.h"

namespace pc {

struct CursorPosition {
  std::uint8_t row = 0;
  std::uint8_t column = 0;
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

// The answer of the EGA-information service (INT 10h, AH=12h, BL=10h): BL stays 10h when
// no EGA or VGA answers.
struct EgaInfo {
  std::uint8_t bh = 0;     // 0 colour, 1 monochrome
  std::uint8_t bl = 0x10;  // memory size code, or 10h when the service is unknown
};

class Video {
 public:
  Video(Adapter adapter, Frontend& frontend);

  Adapter adapter() const { return adapter_; }

  // Screen memory of a segment (B800h or B000h); any other segment has no memory here.
  std::span<std::uint8_t, ScreenBytes> memory(std::uint16_t segment);
  std::span<const std::uint8_t, ScreenBytes> memory(std::uint16_t segment) const;
  // The segment the adapter shows, and its bytes.
  std::uint16_t displayed_segment() const;
  std::span<const std::uint8_t, ScreenBytes> displayed() const {
    return memory(displayed_segment());
  }
  // Byte access as a program's MOV to the segment would do; offsets past the screen are lost.
  void poke(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
  void poke_cell(std::uint16_t segment, std::uint16_t offset, std::uint8_t character,
                 std::uint8_t attribute);
  // The characters into consecutive cells from `offset` on, all in one attribute: what
  // poke_cell does for each, with one change for the front end to see.
  void poke_cells(std::uint16_t segment, std::uint16_t offset,
                  std::span<const std::uint8_t> characters, std::uint8_t attribute);
  std::uint8_t peek(std::uint16_t segment, std::uint16_t offset) const;

  // INT 10h services.
  std::uint8_t video_mode() const { return mode_; }        // 0Fh
  void set_video_mode(std::uint8_t mode);                  // 00h
  void set_cursor(std::uint8_t row, std::uint8_t column);  // 02h, page 0
  CursorPosition cursor() const { return cursor_; }        // 03h, page 0
  void scroll_up(std::uint8_t lines, std::uint8_t attribute, std::uint8_t top, std::uint8_t left,
                 std::uint8_t bottom, std::uint8_t right);  // 06h
  EgaInfo ega_info() const;                                 // 12h / 10h
  // The BIOS data area (segment 0040h).
  std::uint8_t bios_byte(std::uint16_t offset) const;
  std::uint16_t bios_word(std::uint16_t offset) const;
  // An input port; the CRT status ports always show retrace.
  std::uint8_t in_port(std::uint16_t port) const;

  // The teletype that DOS character output drives: CR, LF and BS move the cursor, other
  // bytes are written at the cursor with the cell's attribute left as it is.
  void teletype(std::uint8_t byte);

  // True while the hardware cursor stands on the screen (not parked below it).
  bool cursor_visible() const { return cursor_.row < ScreenRows && cursor_.column < ScreenColumns; }

 private:
  void line_feed();
  void changed() {
    if (watched_) frontend_.screen_changed(*this);
  }

  Adapter adapter_;
  Frontend& frontend_;
  bool watched_;
  std::array<std::uint8_t, ScreenBytes> colour_{};
  std::array<std::uint8_t, ScreenBytes> mono_{};
  std::uint8_t mode_;
  CursorPosition cursor_{};
};

}  // namespace pc
