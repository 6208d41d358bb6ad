// Conventional memory of the virtual PC: the program's own block and the blocks it allocates.
#pragma once

#include <cstdint>
#include <list>
#include <span>
#include <vector>

#include "pc/dos_result.h"

namespace pc {

class MemoryPool {
 public:
  // free_paragraphs: conventional memory left for the program when it is loaded; the
  // program's block first holds all of it, as DOS gives it to a program at load.
  explicit MemoryPool(std::uint32_t free_paragraphs);

  // DOS 4Ah on the program's own block.
  DosStatus resize_program(std::uint32_t paragraphs);
  // DOS 48h: a block of the given size; each block costs one paragraph of header besides.
  DosResult<std::span<std::uint8_t>> allocate(std::uint32_t paragraphs);

  std::uint32_t largest_free() const;

 private:
  std::uint32_t total_;
  std::uint32_t program_;
  std::uint32_t allocated_ = 0;  // paragraphs of allocated blocks with their headers
  std::list<std::vector<std::uint8_t>> blocks_;
};

}  // namespace pc
