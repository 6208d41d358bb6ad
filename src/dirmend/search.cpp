#include "dirmend/search.h"

#include <algorithm>
#include <array>

#include "dirmend/flow.h"
#include "dirmend/texts.h"

namespace dirmend {
namespace {

// mov dx,sp / mov cx,0010h / mov ah,4Eh / int 21h / jc +2Ch / call: the directory search.
constexpr std::array<std::uint8_t, 12> SearchPattern{0x8B, 0xD4, 0xB9, 0x10, 0x00, 0xB4,
                                                     0x4E, 0xCD, 0x21, 0x72, 0x2C, 0xE8};
constexpr std::size_t MaskPosition = 3;
constexpr std::size_t SecondMaskPosition = 15;
constexpr std::uint8_t DirectoriesOnly = 0x10;
constexpr std::uint8_t WithHiddenAndSystem = 0x16;

// The end of the file's data in file_image: the pieces lie end to end.
std::size_t data_end(const Patcher& p) {
  std::size_t end = 0;
  for (const std::uint16_t length : p.piece_lengths) {
    if (length == 0) break;
    end += length;
  }
  return end;
}

// Scans the piece at piece_base; true when a match passed check_and_patch and is patched.
bool scan_piece(Patcher& p, std::size_t length) {
  const std::span<const std::uint8_t> piece = p.file_image.subspan(p.piece_base, length);
  const std::size_t file_end = data_end(p);
  std::size_t from = 0;
  for (;;) {
    const auto found =
        std::find(piece.begin() + static_cast<std::ptrdiff_t>(from), piece.end(), SearchPattern[0]);
    if (found == piece.end()) return false;
    const auto start = static_cast<std::size_t>(found - piece.begin());
    std::size_t i = 1;
    while (i < SearchPattern.size() && start + i < length && piece[start + i] == SearchPattern[i]) {
      ++i;
    }
    if (i < SearchPattern.size() && start + i < length) {
      from = start + 1;
      continue;
    }
    p.straddle_flag = false;
    if (i < SearchPattern.size()) {
      // The piece ended first: the rest of the pattern must follow in the next piece.
      for (; i < SearchPattern.size(); ++i) {
        const std::size_t at = p.piece_base + start + i;
        if (at >= file_end || p.file_image[at] != SearchPattern[i]) return false;
      }
      p.straddle_flag = true;
    }
    if (check_and_patch(p, p.piece_base + start)) return true;
    // A straddling match leaves only pattern bytes, none of them 8Bh, to the piece's end.
    if (p.straddle_flag) {
      p.straddle_flag = false;
      return false;
    }
    from = start + 1;
  }
}

}  // namespace

void find_and_patch(Patcher& p) {
  for (;; p.piece_base += PieceStep) {
    const std::uint16_t length = next_piece_length(p);
    if (length == 0) report_failure(p, texts::NotFoundText, ExitNothingPatched);
    if (scan_piece(p, length)) {
      p.screen.write_screen_text(texts::FixedText);
      return;
    }
  }
}

bool check_and_patch(Patcher& p, std::size_t match_start) {
  const std::size_t second = match_start + SecondMaskPosition;
  // A byte past the file's data is not the file's: the match does not count.
  if (second >= data_end(p) || p.file_image[second] != DirectoriesOnly) return false;
  p.file_image[second] = WithHiddenAndSystem;
  p.file_image[match_start + MaskPosition] = WithHiddenAndSystem;
  return true;
}

}  // namespace dirmend
