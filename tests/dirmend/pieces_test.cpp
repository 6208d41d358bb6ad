// Reading COMMAND.COM into FileImage piece by piece.
#include <gtest/gtest.h>

#include <vector>

#include "dirmend/flow.h"
#include "image.h"
#include "pc/key_script.h"
#include "support/screen.h"
#include "support/temp_dir.h"

namespace {

using namespace dirmend_test;

// A file size and the lengths that reading it must store: 100000 gives 65440, 34560 and the
// closing 0.
struct ReadCase {
  std::size_t size;
  std::vector<std::uint16_t> lengths;  // up to and with the closing 0
};

class ReadPieces : public ::testing::TestWithParam<ReadCase> {
 protected:
  test::TempDir dir;
  pc::KeyScript script;
  pc::Pc pc{script, pc::PcSettings{.current_directory = dir.str()}};
  // Declared last because it is built on pc. The tests call its steps one at a time, so no intro
  // is shown and no key is needed.
  dirmend::Patcher patcher{pc};
};

TEST_P(ReadPieces, StoresOneLengthPerReadAndTheWholeFileEndToEnd) {
  const ReadCase& c = GetParam();
  const std::string bytes = filler(c.size);
  dir.write("COMMAND.COM", bytes);
  ASSERT_TRUE(dirmend::start_up(patcher));
  ASSERT_TRUE(dirmend::open_interpreter(patcher));
  while (dirmend::read_piece(patcher) == dirmend::PieceResult::More) {
  }
  // Only as many entries as the case lists are compared, the closing 0 among them.
  std::vector<std::uint16_t> lengths(patcher.piece_lengths.begin(),
                                     patcher.piece_lengths.begin() + c.lengths.size());
  EXPECT_EQ(lengths, c.lengths);
  // Compares across the borders of the pieces, so a gap or an overlap between two reads would
  // show. The cast is there because char may be signed.
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), patcher.file_image.begin(),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
  dirmend::close_interpreter(patcher);
}

// Whole multiples of Piece need one more read, which returns 0, to find the end. The last size
// fills FileImage to its final byte: 4 x 65440 + 384 = 262144.
INSTANTIATE_TEST_SUITE_P(Sizes, ReadPieces,
                         ::testing::Values(ReadCase{0, {0}}, ReadCase{1, {1, 0}},
                                           ReadCase{Piece, {65440, 0}},
                                           ReadCase{100000, {65440, 34560, 0}},
                                           ReadCase{4 * Piece, {65440, 65440, 65440, 65440, 0}},
                                           ReadCase{262144, {65440, 65440, 65440, 65440, 384, 0}}));

TEST(ReadPiecesBound, AFileOneByteLargerThanFileImageIsRefusedWithoutReadingPastIt) {
  test::TempDir dir;
  pc::KeyScript script;
  pc::Pc pc{script, pc::PcSettings{.current_directory = dir.str()}};
  dirmend::Patcher patcher{pc};
  dir.write("COMMAND.COM", filler(262145));
  ASSERT_TRUE(dirmend::start_up(patcher));
  ASSERT_TRUE(dirmend::open_interpreter(patcher));
  EXPECT_THROW(
      {
        while (dirmend::read_piece(patcher) == dirmend::PieceResult::More) {
        }
      },
      dirmend::EndPass);
  // On row 2 and not 8, because the intro was never written.
  EXPECT_EQ(test::row_text(pc.video, 2), "<<< \"COMMAND.COM\" is too large >>>");
  EXPECT_EQ(script.bells(), 1);
  // EndPass leaves the file open, so closing it remains the caller's task.
  dirmend::close_interpreter(patcher);
}

}  // namespace
