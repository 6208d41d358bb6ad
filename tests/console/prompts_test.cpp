/*
 * Calls the console's beep, key prompt, menu line and spinner and reads the effect back from
 * screen memory, the cursors and the bell count. Keys and checks are queued in the script before
 * the call that waits for a key, because the wait draws on them. The console's own cursor and the
 * hardware cursor are compared separately, since parking moves only the hardware one.
 */
#include "console_fixture.h"
#include "support/screen.h"

namespace {
using namespace console::literals;
using test::row_text;

using Prompts = test::ConsoleTest;

TEST_F(Prompts, BeepRingsTheBellAndClearsSummaryPending) {
  summary_pending = true;
  con.beep();
  EXPECT_FALSE(summary_pending);
  EXPECT_EQ(script.bells(), 1);
  EXPECT_EQ(row_text(pc.video, 0), "");
}

TEST_F(Prompts, PressAKeyShowsThePromptBehindTheTextAndWaitsParked) {
  con.set_cursor(1, 0);
  con.print_inline("{A0C}Error{KEEP}"_text);
  script
      .check([](const pc::Video& video) {
        EXPECT_EQ(row_text(video, 1), "Error PRESS A KEY");
        // "Error" fills columns 0 to 4; the prompt with a blank on either side takes the next 13
        // cells, 5 to 17.
        EXPECT_TRUE(test::all_attribute(video, 1, 5, 13, 0x70));
        EXPECT_FALSE(video.cursor_visible());
      })
      .key(pc::keys::Esc);
  EXPECT_EQ(con.press_a_key().outcome, console::KeyOutcome::EscKey);
  EXPECT_EQ(con.text_attribute(), 0x07);
  EXPECT_EQ(row_text(pc.video, 1), "Error PRESS A KEY");
}

TEST_F(Prompts, PressAKeyEchoesACharacterBehindThePrompt) {
  script.type("y");
  con.press_a_key();
  EXPECT_EQ(row_text(pc.video, 0), " PRESS A KEY y");
  EXPECT_EQ(test::attribute_at(pc.video, 0, 13), 0x07);
}

TEST_F(Prompts, NextMenuLineSkipsARowToColumnFifteen) {
  con.set_cursor(7, 40);
  con.next_menu_line();
  EXPECT_EQ(screen_cursor(), (std::pair{9, 15}));
  EXPECT_EQ(hardware_cursor(), (pc::CursorPosition{9, 15}));
}

TEST_F(Prompts, SpinnerTurnsAtRowZeroColumnElevenAndPutsTheCursorBack) {
  con.set_cursor(5, 7);
  con.set_text_attribute(0x03);
  std::string seen;
  // Four shapes make a turn, so a fifth step is needed to see the first one come round again.
  for (int i = 0; i < 5; ++i) {
    con.advance_spinner();
    seen += static_cast<char>(test::char_at(pc.video, 0, 11));
    EXPECT_EQ(screen_cursor(), (std::pair{5, 7}));
    EXPECT_EQ(hardware_cursor(), (pc::CursorPosition{5, 7}));
  }
  EXPECT_EQ(seen, "|/-\\|");
  EXPECT_EQ(test::attribute_at(pc.video, 0, 11), 0x03);
  EXPECT_EQ(row_text(pc.video, 0), "           |");
}

}  // namespace
