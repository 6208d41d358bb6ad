/*
 * Checks the search for the pattern and the two-byte patch on images built directly in FileImage,
 * without reading a file. Each case fills the image, lays out the piece lengths as reading would,
 * rewinds, and runs the search. The whole image is then compared with the expected one, so a stray
 * change anywhere counts as a failure. The hard cases are matches that cross from one piece into
 * the next and bytes that lie past the file's end.
 */
#include "dirmend/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "dirmend/flow.h"
#include "image.h"
#include "pc/key_script.h"
#include "support/screen.h"

namespace {

using namespace dirmend_test;

struct SearchCase {
  const char* name;
  std::size_t size;
  std::function<void(std::string&)> arrange;  // over the file and 64 bytes past its end
  // Where the patch must land, or nothing if the search has to end the pass with its message.
  std::optional<std::size_t> patched_at;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
  *os << c.name;
}

// The pieces as reading lays them out: full pieces end to end, then the rest, then 0.
void lay_out(dirmend::Patcher& p, const std::string& bytes, std::size_t size) {
  // Copies the bytes past the file's end too. Only the lengths below tell the search where the
  // file stops.
  std::copy(bytes.begin(), bytes.end(), p.file_image.begin());
  std::size_t k = 0;
  // A full piece always leads to another round, so a size of exactly 65440 stores 65440 and then
  // 0. Leaving before the subtraction keeps the unsigned count from wrapping.
  for (std::size_t left = size;; left -= Piece) {
    p.piece_lengths[k++] = static_cast<std::uint16_t>(std::min(left, Piece));
    if (left < Piece) break;
  }
  // The search starts from the current piece, so it has to be set back to the first.
  dirmend::rewind_pieces(p);
}

class FindAndPatch : public ::testing::TestWithParam<SearchCase> {
 protected:
  pc::KeyScript script;
  pc::Pc pc{script};
  dirmend::Patcher patcher{pc};
};

TEST_P(FindAndPatch, PatchesTheFirstPassingMatchOnly) {
  const SearchCase& c = GetParam();
  ASSERT_TRUE(dirmend::start_up(patcher));
  // The 64 extra bytes give the cases room to go on past the file's end. The largest size, 4 x
  // 65440 + 384, already fills FileImage, so there the limit leaves no extra.
  std::string bytes = filler(std::min(c.size + 64, patcher.file_image.size()));
  c.arrange(bytes);
  lay_out(patcher, bytes, c.size);

  if (c.patched_at) {
    dirmend::find_and_patch(patcher);
    EXPECT_EQ(test::row_text(pc.video, 2).substr(0, 24), "\"COMMAND.COM\" was fixed.");
    EXPECT_EQ(script.bells(), 0);
    // Only the first passing match is patched in the expected image, so a second one that was
    // changed too would fail the comparison.
    bytes = patched(bytes, *c.patched_at);
  } else {
    EXPECT_THROW(dirmend::find_and_patch(patcher), dirmend::EndPass);
    EXPECT_EQ(test::row_text(pc.video, 2),
              "<<< BUG Pattern to fix was NOT found in \"COMMAND.COM\" >>>");
    EXPECT_EQ(script.bells(), 1);
  }
  const std::string after(patcher.file_image.begin(), patcher.file_image.begin() + bytes.size());
  // Compared inside EXPECT_TRUE so that a failure does not print two images of up to 262144 bytes.
  EXPECT_TRUE(after == bytes) << "the image differs from the expected one";
}

// With Piece at 65440, a match at Piece - 12 ends on byte 65439 and has position 15 at 65443, in
// the next piece. At Piece - 2, position 3 is at 65441, so both patched bytes lie in the next
// piece. A candidate that fails must not hide a later match, even one that starts a byte further
// on, as with the repeated 8Bh. In a 1000-byte file, a match at 988 ends on the last byte, but its
// position 15 would be at 1003, past the end, so it must not count.
INSTANTIATE_TEST_SUITE_P(
    Images, FindAndPatch,
    ::testing::Values(
        SearchCase{"AtFileStart", 1000, [](std::string& b) { place(b, 0); }, 0},
        SearchCase{"EndingOnTheLastByteOfAPiece", 100000,
                   [](std::string& b) { place(b, Piece - 12); }, Piece - 12},
        SearchCase{"StraddlingWithPosition15InTheNextPiece", 100000,
                   [](std::string& b) { place(b, Piece - 5); }, Piece - 5},
        SearchCase{"StraddlingWithPosition3InTheNextPiece", 100000,
                   [](std::string& b) { place(b, Piece - 2); }, Piece - 2},
        SearchCase{"StraddlingButPosition15NotDirectoriesThenALaterMatch", 100000,
                   [](std::string& b) {
                     place(b, Piece - 4, 0x11);
                     place(b, 70000);
                   },
                   70000},
        SearchCase{"StraddlingButDifferingInTheNextPieceThenALaterMatch", 100000,
                   [](std::string& b) {
                     place(b, Piece - 4);
                     b[Piece + 3] = '\x00';  // position 7
                     place(b, 80000);
                   },
                   80000},
        SearchCase{"TwelveBytesMatchButPosition15NotDirectoriesThenALaterMatch", 2000,
                   [](std::string& b) {
                     place(b, 500, 0x00);
                     place(b, 900);
                   },
                   900},
        SearchCase{"TwoPassingMatches", 100000,
                   [](std::string& b) {
                     place(b, 500);
                     place(b, 70000);
                   },
                   500},
        SearchCase{"FirstByteRepeatedBeforeTheMatch", 1000,
                   [](std::string& b) {
                     place(b, 101);
                     b[100] = '\x8B';
                     b[99] = '\x8B';
                   },
                   101},
        SearchCase{"InTheFifthPiece", 4 * Piece + 384,
                   [](std::string& b) { place(b, 4 * Piece + 300); }, 4 * Piece + 300},
        SearchCase{"PatchedBefore", 1000, [](std::string& b) { place(b, 300, 0x16, 0x16); },
                   std::nullopt},
        // Bytes past the file's end carry on the code in FileImage, but are not the file's.
        SearchCase{"Position15PastTheFileEnd", 1000, [](std::string& b) { place(b, 1000 - 12); },
                   std::nullopt},
        SearchCase{"PatternCutOffByTheFileEnd", 1000, [](std::string& b) { place(b, 1000 - 7); },
                   std::nullopt},
        SearchCase{"PatternCutOffByTheEndOfAFullLastPiece", Piece,
                   [](std::string& b) { place(b, Piece - 7); }, std::nullopt},
        SearchCase{"EmptyFile", 0, [](std::string& b) { place(b, 0); }, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckAndPatch, ChangesNothingUnlessPosition15IsDirectoriesOnly) {
  pc::KeyScript script;
  pc::Pc pc{script};
  dirmend::Patcher patcher{pc};
  ASSERT_TRUE(dirmend::start_up(patcher));
  std::string bytes = filler(100);
  // All twelve pattern bytes are right, and only position 15, at 10 + 15 = 25, differs from the
  // 0x10 that is wanted.
  place(bytes, 10, 0x12);
  lay_out(patcher, bytes, bytes.size());
  EXPECT_FALSE(dirmend::check_and_patch(patcher, 10));
  // Position 3 must still be 0x10: both bytes are patched or neither is, so position 15 has to be
  // tested before anything is written.
  EXPECT_EQ(patcher.file_image[13], 0x10);
  EXPECT_EQ(patcher.file_image[25], 0x12);
  // Correcting this one byte makes the same place pass, so it alone decided the refusal.
  patcher.file_image[25] = 0x10;
  EXPECT_TRUE(dirmend::check_and_patch(patcher, 10));
  EXPECT_EQ(patcher.file_image[13], 0x16);
  EXPECT_EQ(patcher.file_image[25], 0x16);
}

}  // namespace
