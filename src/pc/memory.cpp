/*
 * Keeps the paragraph count behind DOS's memory calls, while the bytes of each block live in host
 * vectors. The program's block holds everything at first, so allocate() fails until
 * resize_program() has shrunk it.
 */
#include "pc/memory.h"

namespace pc {
namespace {
constexpr std::uint32_t ParagraphBytes = 16;
constexpr std::uint32_t HeaderParagraphs = 1;  // the arena header DOS puts before each block
}  // namespace

MemoryPool::MemoryPool(std::uint32_t free_paragraphs)
    : total_(free_paragraphs), program_(free_paragraphs) {}

std::uint32_t MemoryPool::largest_free() const {
  // The next block's header is counted as used: of 1000 paragraphs with a program of 400, 599 can
  // be allocated.
  const std::uint32_t used = program_ + allocated_ + HeaderParagraphs;
  return used >= total_ ? 0 : total_ - used;
}

DosStatus MemoryPool::resize_program(std::uint32_t paragraphs) {
  // Program and blocks together never exceed the total, so this subtraction cannot wrap.
  if (paragraphs > total_ - allocated_) return DosStatus{dos_error::InsufficientMemory};
  program_ = paragraphs;
  return {};
}

DosResult<std::span<std::uint8_t>> MemoryPool::allocate(std::uint32_t paragraphs) {
  if (paragraphs == 0 || paragraphs > largest_free()) {
    return DosResult<std::span<std::uint8_t>>::failure(dos_error::InsufficientMemory);
  }
  allocated_ += paragraphs + HeaderParagraphs;
  // A list leaves earlier blocks in place, so spans already given out stay valid.
  auto& block = blocks_.emplace_back(static_cast<std::size_t>(paragraphs) * ParagraphBytes);
  return {std::span<std::uint8_t>(block), 0};
}

}  // namespace pc
