// The rows left printed after a program ends: glyphs, colours, trimmed blanks.
#include <gtest/gtest.h>

#include <array>

#include "terminal/kept_rows.h"

namespace {

// Each test paints a simulated text screen in memory, asks terminal::kept_rows_text for a number
// of its top rows, and compares the exact escape sequences returned. A cell is two bytes,
// character then attribute, and the constructor fills them with spaces in 0x07, so what a test
// does not put stays blank.
class KeptRowsTest : public testing::Test {
 protected:
  KeptRowsTest() {
    for (std::size_t i = 0; i < screen_.size(); i += 2) {
      screen_[i] = ' ';
      screen_[i + 1] = 0x07;
    }
  }
  void put(int row, int column, std::string_view text, std::uint8_t attribute) {
    for (const char character : text) {
      const std::size_t at = pc::cell_offset(row, column++);
      screen_[at] = static_cast<std::uint8_t>(character);
      screen_[at + 1] = attribute;
    }
  }
  std::array<std::uint8_t, pc::ScreenBytes> screen_{};
};

TEST_F(KeptRowsTest, ColouredGlyphsAndTrimmedBlanks) {
  put(0, 0, "AB", 0x1E);
  put(2, 1, "\xC9\xCD", 0x07);
  // Row 9 lies outside the five rows requested, so none of this text may appear. Blank row 1 still
  // yields an empty line, while blank rows 3 and 4 yield nothing.
  put(9, 0, "below the kept rows", 0x07);
  EXPECT_EQ(terminal::kept_rows_text(screen_, 5, terminal::ColourDepth::Sixteen),
            "\x1b[0;93;44mAB\x1b[0m\n"
            "\n"
            "\x1b[0;37;40m \xE2\x95\x94\xE2\x95\x90\x1b[0m\n");
}

TEST_F(KeptRowsTest, ColouredBackgroundsAreKeptAndEightColoursUseBold) {
  put(0, 0, "X", 0x0F);
  // Spaces on a coloured background survive trimming: 0x40 becomes 30;41, foreground 0 on
  // background 4.
  put(0, 1, "   ", 0x40);  // a red bar
  EXPECT_EQ(terminal::kept_rows_text(screen_, 1, terminal::ColourDepth::Eight),
            "\x1b[0;1;37;40mX\x1b[0;30;41m   \x1b[0m\n");
}

TEST_F(KeptRowsTest, NothingForABlankScreenOrNoRows) {
  EXPECT_EQ(terminal::kept_rows_text(screen_, 15, terminal::ColourDepth::Sixteen), "");
  put(0, 0, "X", 0x07);
  EXPECT_EQ(terminal::kept_rows_text(screen_, 0, terminal::ColourDepth::Sixteen), "");
  EXPECT_EQ(terminal::kept_rows_text(screen_, 99, terminal::ColourDepth::Sixteen),
            "\x1b[0;37;40mX\x1b[0m\n");
}

}  // namespace
