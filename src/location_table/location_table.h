// The LocationTable: the file lines of one location of the SearchedFile at a time, each as
// its compacted text and a zero byte, packed from position 0.
//
// It starts in the 192 KiB block taken from conventional memory at start-up. A location that
// needs more moves the table into extended memory, twice the size each time it fills, so a
// directory of any size is compared in full and memory follows the largest location.
#pragma once

#include <cstdint>
#include <span>

#include "pc/extended_memory.h"

namespace location_table {

// The block taken at start-up: 3000h paragraphs.
inline constexpr std::uint32_t LocationTableParagraphs = 0x3000;
inline constexpr std::size_t LocationTableBytes = LocationTableParagraphs * 16;

class LocationTable {
 public:
  explicit LocationTable(pc::ExtendedMemory& memory) : memory_(memory) {}
  LocationTable(const LocationTable&) = delete;
  LocationTable& operator=(const LocationTable&) = delete;
  ~LocationTable() { shrink(); }

  // The block from conventional memory, taken at start-up.
  void take(std::span<std::uint8_t> block) { start_block_ = bytes_ = block; }

  // The table's bytes, wherever they are now; a position stays valid when it moves.
  std::span<std::uint8_t> bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

  // Room for `size` bytes from position 0, keeping the content: the table doubles as often
  // as needed. False when extended memory cannot give it (the table stays as it was).
  bool make_room(std::uint64_t size);

  // Back to the start-up block; the extended memory is given back. The content is lost.
  void shrink();

 private:
  pc::ExtendedMemory& memory_;
  std::span<std::uint8_t> start_block_;
  std::span<std::uint8_t> bytes_;
  pc::ExtendedHandle grown_ = 0;  // the extended block, once the table has moved there
};

}  // namespace location_table
