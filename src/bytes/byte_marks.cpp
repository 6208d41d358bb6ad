#include "bytes/byte_marks.h"

#include <algorithm>
#include <cstring>

#include "bytes/chunk.h"
#include "bytes/line_ends.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define BYTES_WIDE_MARKS 1
#endif

namespace bytes {
namespace {

struct BlockMarks {
  std::uint64_t lfs = 0;
  std::uint64_t ends = 0;
};

// The 64 bytes at `at`, four chunks.
inline BlockMarks mark_block(const std::uint8_t* at) {
  BlockMarks marks;
  for (std::size_t part = 0; part < 4; ++part) {
    const Chunk chunk(at + part * ChunkBytes);
    const std::size_t shift = part * ChunkBytes;
    marks.lfs |= std::uint64_t{chunk.equal(Lf)} << shift;
    marks.ends |= std::uint64_t{chunk.equal_either(Cr, 0)} << shift;
  }
  return marks;
}

// The marks of `whole` blocks of 64 bytes from `piece` on, into lfs[0, whole) and ends[0, whole).
void mark_blocks(const std::uint8_t* piece, std::size_t whole, std::uint64_t* lfs,
                 std::uint64_t* ends) {
  for (std::size_t word = 0; word < whole; ++word) {
    const BlockMarks marks = mark_block(piece + word * 64);
    lfs[word] = marks.lfs;
    ends[word] = marks.ends;
  }
}

#if defined(BYTES_WIDE_MARKS)
// The same with 32 bytes at a time, where the processor has them: every piece of both files
// is marked, and the narrow form takes twice the instructions.
__attribute__((target("avx2"))) void mark_blocks_wide(const std::uint8_t* piece, std::size_t whole,
                                                      std::uint64_t* lfs, std::uint64_t* ends) {
  const __m256i lf = _mm256_set1_epi8(static_cast<char>(Lf));
  const __m256i cr = _mm256_set1_epi8(static_cast<char>(Cr));
  const __m256i zero = _mm256_setzero_si256();
  for (std::size_t word = 0; word < whole; ++word) {
    const auto* at = reinterpret_cast<const __m256i*>(piece + word * 64);
    const __m256i low = _mm256_loadu_si256(at);
    const __m256i high = _mm256_loadu_si256(at + 1);
    // A movemask's 32 bits, without the sign carried into the upper half.
    const auto low_lfs =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lf)));
    const auto high_lfs =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lf)));
    const auto low_ends = static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_or_si256(_mm256_cmpeq_epi8(low, cr), _mm256_cmpeq_epi8(low, zero))));
    const auto high_ends = static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_or_si256(_mm256_cmpeq_epi8(high, cr), _mm256_cmpeq_epi8(high, zero))));
    lfs[word] = low_lfs | std::uint64_t{high_lfs} << 32;
    ends[word] = low_ends | std::uint64_t{high_ends} << 32;
  }
}
#endif

}  // namespace

void ByteMarks::mark(std::span<const std::uint8_t> piece) {
#if defined(BYTES_WIDE_MARKS)
  mark_piece(piece, __builtin_cpu_supports("avx2") ? mark_blocks_wide : mark_blocks);
#else
  mark_piece(piece, mark_blocks);
#endif
}

void ByteMarks::mark_by_chunks(std::span<const std::uint8_t> piece) {
  mark_piece(piece, mark_blocks);
}

void ByteMarks::mark_piece(std::span<const std::uint8_t> piece, BlocksMarker blocks) {
  const std::size_t size = std::min(piece.size(), MaxBytes);
  const std::size_t whole = size / 64;
  blocks(piece.data(), whole, lfs_.data(), ends_.data());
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
