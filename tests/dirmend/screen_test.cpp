/*
 * Checks how texts become cells in screen memory, with one PatcherScreen on a simulated PC. The
 * screen keeps a write position, a line start and a colour from one text to the next, and most
 * tests check this carried state along with the visible cells. Positions are byte offsets, with
 * two bytes to a cell and 160 to a row.
 */
#include "dirmend/screen.h"

#include <gtest/gtest.h>

#include "dirmend/texts.h"
#include "pc/key_script.h"
#include "support/screen.h"

namespace {

using dirmend::PatcherScreen;

struct PatcherScreenTest : ::testing::Test {
  pc::KeyScript script;
  pc::Pc pc{script};
  PatcherScreen screen{pc};
};

TEST_F(PatcherScreenTest, WritesCellsWithColourCodesAndNewLinesFromTheLineStart) {
  // FFh makes the next byte the colour. The literal is split after \x1E because c and d are hex
  // digits and would be taken into the escape.
  screen.write_screen_text(
      "ab\xFF\x1E"
      "cd\r\rxy");
  EXPECT_EQ(test::row_text(pc.video, 0), "abcd");
  EXPECT_EQ(test::attributes_at(pc.video, 0, 0, 4),
            (std::vector<std::uint8_t>{0x07, 0x07, 0x1E, 0x1E}));
  EXPECT_EQ(test::row_text(pc.video, 2), "xy");
  EXPECT_EQ(test::attribute_at(pc.video, 2, 0), 0x1E);
  // Two returns from row 0 lead to row 2 at offset 320, and the two characters written there bring
  // the position to 324.
  EXPECT_EQ(screen.patcher_line_start, 2 * 160);
  EXPECT_EQ(screen.patcher_text_pos, 2 * 160 + 4);

  // The next text goes on where this one stopped, in the colour it left.
  screen.write_screen_text("z\rq");
  EXPECT_EQ(test::row_text(pc.video, 2), "xyz");
  EXPECT_EQ(test::row_text(pc.video, 3), "q");
  EXPECT_EQ(test::attribute_at(pc.video, 3, 0), 0x1E);
  // The hardware cursor does not follow the text.
  EXPECT_EQ(pc.video.cursor(), (pc::CursorPosition{0, 0}));
}

TEST_F(PatcherScreenTest, AZeroByteEndsTheText) {
  // The length is given because a view made from the bare literal would already stop at the zero
  // byte.
  screen.write_screen_text(std::string_view("ab\0cd", 5));
  EXPECT_EQ(test::row_text(pc.video, 0), "ab");
  EXPECT_EQ(screen.patcher_text_pos, 4);
}

TEST_F(PatcherScreenTest, ClearBlanksEveryCellAndKeepsTheColour) {
  // The many returns put text far below the first row as well, so clearing only the top would not
  // pass.
  screen.write_screen_text("\xFF\x4Fjunk\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\r\rlast");
  screen.clear_text_screen(0x07);
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(test::row_text(pc.video, row), "");
    EXPECT_TRUE(test::all_attribute(pc.video, row, 0, 80, 0x07));
  }
  EXPECT_EQ(screen.patcher_text_pos, 0);
  EXPECT_EQ(screen.patcher_line_start, 0);
  // The 0x07 given to the clear is for the blanked cells only. The next text still starts in the
  // colour the last one set.
  EXPECT_EQ(screen.patcher_attribute, 0x4F);
}

TEST_F(PatcherScreenTest, TheIntroLeavesCyanAndEachLaterTextSetsItsOwnColour) {
  screen.write_screen_text(dirmend::texts::IntroText);
  EXPECT_EQ(screen.patcher_attribute, 0x03);
  screen.write_screen_text(dirmend::texts::FixedText);
  screen.write_screen_text(dirmend::texts::NotFoundText);
  // Each text goes on where the one before it stopped: the intro takes rows 0 to 7 and the fixed
  // text 8 to 13, its last row blank.
  EXPECT_EQ(test::row_text(pc.video, 14),
            "<<< BUG Pattern to fix was NOT found in \"COMMAND.COM\" >>>");
  EXPECT_TRUE(test::all_attribute(pc.video, 14, 0, 57, 0x0C));
  EXPECT_EQ(test::row_text(pc.video, 13), "");
}

TEST_F(PatcherScreenTest, WaitKeyFoldsLowerCaseLettersOnly) {
  script.type("aZ1").key(pc::keys::Esc);
  // Only the character is folded. The scan code stays that of the key pressed.
  EXPECT_EQ(screen.wait_key(), (pc::Key{'A', pc::keys::typed('a').scan}));
  EXPECT_EQ(screen.wait_key(), pc::keys::typed('Z'));
  EXPECT_EQ(screen.wait_key(), pc::keys::typed('1'));
  EXPECT_EQ(screen.wait_key(), pc::keys::Esc);
}

TEST_F(PatcherScreenTest, ExitCursorAndBell) {
  screen.place_exit_cursor();
  EXPECT_EQ(pc.video.cursor(), (pc::CursorPosition{15, 0}));
  screen.ring_bell();
  EXPECT_EQ(script.bells(), 1);
  // The bell must sound without leaving a character where the cursor stands.
  EXPECT_EQ(test::row_text(pc.video, 15), "");
}

}  // namespace
