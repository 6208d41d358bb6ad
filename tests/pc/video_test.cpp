/*
 * Drives the text screen through video calls and DOS output, then reads back cells, attributes and
 * the cursor. Rows and columns count from 0 on a screen of 25 by 80, and a cell takes two bytes,
 * so its offset is (row * 80 + column) * 2. The adapter tests build their own Pc, since the
 * adapter is chosen when it is constructed.
 */
#include <gtest/gtest.h>

#include "pc/key_script.h"
#include "pc/pc.h"
#include "support/screen.h"

namespace {

using test::attribute_at;
using test::row_text;

struct VideoTest : ::testing::Test {
  pc::KeyScript script;
  pc::Pc pc{script};
};

TEST_F(VideoTest, ModeSetBlanksTheScreenInLightGreyAndHomesTheCursor) {
  // Offset 162 is (1 * 80 + 1) * 2, the cell at row 1, column 1 that is checked below.
  pc.video.poke_cell(pc::ColourSegment, 162, 'X', 0x1E);
  pc.video.set_cursor(5, 5);
  pc.video.set_video_mode(3);
  EXPECT_EQ(row_text(pc.video, 1), "");
  EXPECT_EQ(attribute_at(pc.video, 1, 1), 0x07);
  EXPECT_EQ(pc.video.cursor(), (pc::CursorPosition{0, 0}));
}

TEST_F(VideoTest, TeletypeWritesAtTheCursorAndKeepsTheCellsAttribute) {
  // A scroll by 0 rows clears the whole window, here giving every cell the attribute 0x1E.
  pc.video.scroll_up(0, 0x1E, 0, 0, 24, 79);
  pc.video.set_cursor(3, 78);
  pc.dos.string_out("AB\r\nC$ignored");
  EXPECT_EQ(test::text_at(pc.video, 3, 78, 2), "AB");
  EXPECT_EQ(attribute_at(pc.video, 3, 78), 0x1E);
  // B in column 79 wrapped to row 4; CR LF then went to row 5.
  EXPECT_EQ(test::text_at(pc.video, 5, 0, 1), "C");
  EXPECT_EQ(pc.video.cursor(), (pc::CursorPosition{5, 1}));
}

TEST_F(VideoTest, LineFeedOnTheLastRowOrParkedScrollsWithABlankRowInLightGrey) {
  for (std::uint8_t start_row : {std::uint8_t{24}, pc::ParkedRow}) {
    pc.video.scroll_up(0, 0x1E, 0, 0, 24, 79);
    // Row 24, column 0: the one scroll must carry the Z up to row 23.
    pc.video.poke_cell(pc::ColourSegment, 24 * 160, 'Z', 0x1E);
    pc.video.set_cursor(start_row, 7);
    pc.dos.char_out('\n');
    EXPECT_EQ(test::char_at(pc.video, 23, 0), 'Z');
    EXPECT_EQ(row_text(pc.video, 24), "");
    // The new row is light grey, not the 0x1E of the rest of the screen.
    EXPECT_EQ(attribute_at(pc.video, 24, 0), 0x07);
    EXPECT_EQ(pc.video.cursor().row, 24);
  }
}

TEST_F(VideoTest, BellRingsWithoutWriting) {
  pc.dos.string_out("\x07$");
  EXPECT_EQ(script.bells(), 1);
  EXPECT_EQ(row_text(pc.video, 0), "");
  EXPECT_EQ(pc.video.cursor(), (pc::CursorPosition{0, 0}));
}

TEST_F(VideoTest, ScrollOfAWindowMovesOnlyThatWindow) {
  pc.video.poke_cell(pc::ColourSegment, (2 * 80 + 5) * 2, 'Q', 0x0F);
  pc.video.poke_cell(pc::ColourSegment, (2 * 80 + 20) * 2, 'R', 0x0F);
  // The window is rows 1 to 3, columns 0 to 10. Q in column 5 moves up a row, R in column 20 lies
  // outside and stays, and the emptied row 3 takes 0x30.
  pc.video.scroll_up(1, 0x30, 1, 0, 3, 10);
  EXPECT_EQ(test::char_at(pc.video, 1, 5), 'Q');
  EXPECT_EQ(test::char_at(pc.video, 2, 20), 'R');
  EXPECT_EQ(attribute_at(pc.video, 3, 5), 0x30);
}

TEST_F(VideoTest, CursorRowBelowTheScreenIsHidden) {
  pc.video.set_cursor(pc::ParkedRow, 0);
  EXPECT_FALSE(pc.video.cursor_visible());
  pc.video.set_cursor(24, 79);
  EXPECT_TRUE(pc.video.cursor_visible());
}

struct AdapterCase {
  pc::Adapter adapter;
  bool ega_answers;
  std::uint16_t crt_port;
  std::uint16_t segment;
  std::uint8_t mode;
};

TEST(AdapterTest, BiosAnswersFollowTheAdapter) {
  for (const auto& c : {AdapterCase{pc::Adapter::Vga, true, 0x3D4, 0xB800, 3},
                        AdapterCase{pc::Adapter::Cga, false, 0x3D4, 0xB800, 3},
                        AdapterCase{pc::Adapter::Mda, false, 0x3B4, 0xB000, 7}}) {
    pc::KeyScript script;
    pc::Pc pc{script, {.adapter = c.adapter}};
    // BL still holding 0x10 means that no EGA BIOS answered the call.
    EXPECT_EQ(pc.video.ega_info().bl != 0x10, c.ega_answers);
    if (c.ega_answers) {
      EXPECT_EQ(pc.video.bios_byte(0x87) & 0x08, 0);
    }
    EXPECT_EQ(pc.video.bios_word(0x63), c.crt_port);
    EXPECT_EQ(pc.video.displayed_segment(), c.segment);
    EXPECT_EQ(pc.video.video_mode(), c.mode);
    // The status port lies 6 above the CRT controller's: 0x3DA for colour, 0x3BA for monochrome.
    EXPECT_EQ(pc.video.in_port(c.crt_port + 6) & 1, 1);
  }
}

TEST(AdapterTest, MonochromeShowsItsOwnSegment) {
  pc::KeyScript script;
  pc::Pc pc{script, {.adapter = pc::Adapter::Mda}};
  // Both segments get a character at offset 0, so the one shown tells which segment is displayed.
  pc.video.poke_cell(pc::MonoSegment, 0, 'M', 0x07);
  pc.video.poke_cell(pc::ColourSegment, 0, 'C', 0x07);
  EXPECT_EQ(test::char_at(pc.video, 0, 0), 'M');
}

}  // namespace
