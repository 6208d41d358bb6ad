// Where the line ends of a buffer's piece stand, a bit for each byte, found for the whole piece
// in one pass when it is read in. A line reader then finds its line's LF and its first CR or
// zero byte by a shift and a count of bits instead of looking at every byte, with no branch
// that depends on the line's length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace bytes {

class ByteMarks {
 public:
  // The largest piece that can be marked.
  static constexpr std::size_t MaxBytes = 65536;

  // Marks the piece's LFs, and its CR and zero bytes; nothing is marked past its end.
  void mark(std::span<const std::uint8_t> piece);
  // The same marks, always sixteen bytes at a time: mark() takes 32 where the processor can,
  // and its answers must be these.
  void mark_by_chunks(std::span<const std::uint8_t> piece);

  // Bit i: byte at + i of the piece is an LF (is a CR or a zero byte). `at` is at most the
  // size of the piece marked last: further on, the marks of an earlier piece may show.
  std::uint64_t lfs_from(std::size_t at) const { return window(lfs_, at); }
  std::uint64_t ends_from(std::size_t at) const { return window(ends_, at); }

 private:
  static constexpr std::size_t Words = MaxBytes / 64 + 1;  // and a last word of zeros
  // Marks `whole` blocks of 64 bytes into the LF words and the end words.
  using BlocksMarker = void (*)(const std::uint8_t* piece, std::size_t whole, std::uint64_t* lfs,
                                std::uint64_t* ends);
  void mark_piece(std::span<const std::uint8_t> piece, BlocksMarker blocks);
  static std::uint64_t window(const std::array<std::uint64_t, Words>& marks, std::size_t at) {
    const std::size_t word = at / 64;
    const std::size_t shift = at % 64;
    // The second shift in two steps, so that a shift of 0 brings in nothing from above.
    return (marks[word] >> shift) | ((marks[word + 1] << 1) << (63 - shift));
  }

  std::array<std::uint64_t, Words> lfs_{};
  std::array<std::uint64_t, Words> ends_{};
};

}  // namespace bytes
