// Basic types of the virtual PC shared by every part of it.
#pragma once

#include <cstdint>

namespace pc {

// The display adapter the virtual PC has; decides the BIOS answers and the shown segment.
enum class Adapter { Vga, Cga, Mda };

// A key as the keyboard BIOS (service 00h) gives it: character and scan code.
struct Key {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

inline constexpr std::uint16_t ColourSegment = 0xB800;
inline constexpr std::uint16_t MonoSegment = 0xB000;
inline constexpr int ScreenRows = 25;
inline constexpr int ScreenColumns = 80;
inline constexpr int ScreenCells = ScreenRows * ScreenColumns;
// Each cell is two bytes of screen memory: the character, then its attribute.
inline constexpr int ScreenBytes = ScreenCells * 2;

// Where a cell's character byte stands in screen memory.
constexpr std::uint16_t cell_offset(int row, int column) {
  return static_cast<std::uint16_t>((row * ScreenColumns + column) * 2);
}
// The row below the screen where a hidden hardware cursor is parked.
inline constexpr std::uint8_t ParkedRow = 25;

}  // namespace pc
