#include "bytes/byte_marks.h"

#include <algorithm>
#include <cstring>

#include "bytes/chunk.h"
#include "bytes/line_ends.h"

namespace bytes {
namespace {

struct BlockMarks {
  std::uint64_t lfs = 0;
  std::uint64_t ends = 0;
};

// The 64 bytes at `at`, four chunks.
BlockMarks mark_block(const std::uint8_t* at) {
  BlockMarks marks;
  for (std::size_t part = 0; part < 4; ++part) {
    const Chunk chunk(at + part * ChunkBytes);
    const std::size_t shift = part * ChunkBytes;
    marks.lfs |= std::uint64_t{chunk.equal(Lf)} << shift;
    marks.ends |= std::uint64_t{chunk.equal_either(Cr, 0)} << shift;
  }
  return marks;
}

}  // namespace

void ByteMarks::mark(std::span<const std::uint8_t> piece) {
  const std::size_t size = std::min(piece.size(), MaxBytes);
  const std::size_t whole = size / 64;
  for (std::size_t word = 0; word < whole; ++word) {
    const BlockMarks marks = mark_block(piece.data() + word * 64);
    lfs_[word] = marks.lfs;
    ends_[word] = marks.ends;
  }
  std::size_t word = whole;
  if (const std::size_t rest = size % 64; rest != 0) {
    // The last bytes from a copy: the piece's buffer may end right behind them.
    std::array<std::uint8_t, 64> last{};
    std::memcpy(last.data(), piece.data() + whole * 64, rest);
    const std::uint64_t within = (std::uint64_t{1} << rest) - 1;
    const BlockMarks marks = mark_block(last.data());
    lfs_[word] = marks.lfs & within;
    ends_[word] = marks.ends & within;
    ++word;
  }
  // Behind the piece: a window that reaches past its end sees nothing there.
  if (word < Words) {
    lfs_[word] = 0;
    ends_[word] = 0;
  }
}

}  // namespace bytes
