/*
 * Feeds scripted keys to the console and checks how it classes them, what it echoes and where the
 * cursor ends. Keys are queued in the script before the call that reads them. In these cases
 * read_key echoes character keys, while read_menu_key folds lower-case letters and leaves the
 * screen alone. Backspace depends on line_edit, which the tests set by hand: its second value is
 * the number of characters typed, and so decides whether there is one to erase.
 */
#include <optional>

#include "console_fixture.h"
#include "support/screen.h"

namespace {
using namespace console::literals;
using console::KeyOutcome;
using test::row_text;
namespace keys = pc::keys;

using KeyReader = test::ConsoleTest;

struct Classified {
  const char* name;
  pc::Key key;
  KeyOutcome outcome;
  bool echoed;  // by read_key outside a line editor
};

TEST_F(KeyReader, ClassifiesEveryKindOfKey) {
  const Classified table[] = {
      {"letter", keys::typed('a'), KeyOutcome::CharKey, true},
      {"digit", keys::typed('7'), KeyOutcome::CharKey, true},
      {"Ctrl-A", *keys::ctrl('A'), KeyOutcome::CharKey, true},
      {"Esc", keys::Esc, KeyOutcome::EscKey, false},
      {"F1", keys::function(1), KeyOutcome::OtherKey, false},
      {"F10", keys::function(10), KeyOutcome::OtherKey, false},
      {"Tab", keys::Tab, KeyOutcome::OtherKey, false},
      {"Shift-Tab", keys::ShiftTab, KeyOutcome::OtherKey, false},
      {"Up", keys::Up, KeyOutcome::OtherKey, false},
      {"PgDn", keys::PgDn, KeyOutcome::OtherKey, false},
      {"Del", keys::Del, KeyOutcome::OtherKey, false},
      {"Alt-X", *keys::alt('X'), KeyOutcome::OtherKey, false},
      {"keypad 1", *keys::keypad('1'), KeyOutcome::OtherKey, false},
      {"keypad 8", *keys::keypad('8'), KeyOutcome::OtherKey, false},
      {"keypad .", *keys::keypad('.'), KeyOutcome::OtherKey, false},
  };
  for (const Classified& c : table) {
    for (const bool menu : {false, true}) {
      // Each pass starts on a fresh screen at the start of row 5, so that the row holds only what
      // this one key echoed.
      pc.video.set_video_mode(3);
      con.set_cursor(5, 0);
      script.key(c.key);
      const console::KeyResult got = menu ? con.read_menu_key() : con.read_key();
      EXPECT_EQ(got.outcome, c.outcome) << c.name;
      EXPECT_EQ(got.scan, c.key.scan) << c.name;
      // The letter 'a' is the one lower-case key in the table: the menu read returns it as 'A',
      // the plain read as 'a'.
      const std::uint8_t folded =
          menu && c.key.character == 'a' ? std::uint8_t{'A'} : c.key.character;
      EXPECT_EQ(got.character, folded) << c.name;
      EXPECT_EQ(row_text(pc.video, 5).size(), (!menu && c.echoed) ? 1u : 0u) << c.name;
    }
  }
}

TEST_F(KeyReader, KeypadDigitKeepsItsCharacterForMenuChoices) {
  script.key(*keys::keypad('1'));
  const console::KeyResult got = con.read_menu_key();
  // The outcome alone does not tell a keypad digit from an arrow key, so a menu that accepts
  // keypad digits has to look at the character.
  EXPECT_EQ(got.outcome, KeyOutcome::OtherKey);
  EXPECT_EQ(got.character, '1');
}

TEST_F(KeyReader, EchoIsInTheTextAttributeWithTheCursorBehind) {
  con.set_cursor(3, 4);
  con.set_text_attribute(0x0F);
  script.type("x");
  con.read_key();
  EXPECT_EQ(test::char_at(pc.video, 3, 4), 'x');
  EXPECT_EQ(test::attribute_at(pc.video, 3, 4), 0x0F);
  EXPECT_EQ(hardware_cursor(), (pc::CursorPosition{3, 5}));
}

TEST_F(KeyReader, EnterEchoesAsANewLine) {
  con.set_cursor(3, 4);
  script.key(keys::Enter);
  EXPECT_EQ(con.read_key(), (console::KeyResult{KeyOutcome::CharKey, 0x0D, 0x1C}));
  // The echo moves the cursor from row 3, column 4 to the start of row 4.
  EXPECT_EQ(screen_cursor(), (std::pair{4, 0}));
}

TEST_F(KeyReader, BackspaceInTheLineEditor) {
  con.set_cursor(2, 0);
  con.print_inline("> ab{KEEP}"_text);
  // Nothing typed yet: nothing happens on the screen.
  line_edit = {true, 0};
  script.key(keys::Backspace);
  EXPECT_EQ(con.read_key(), (console::KeyResult{KeyOutcome::OtherKey, 0x08, 0x0E}));
  EXPECT_EQ(row_text(pc.video, 2), "> ab");
  EXPECT_EQ(screen_cursor(), (std::pair{2, 4}));
  // With text typed the last character is blanked and the cursor stands on it.
  line_edit = {true, 2};
  script.key(keys::Backspace);
  EXPECT_EQ(con.read_key(), (console::KeyResult{KeyOutcome::OtherKey, 0x08, 0x0E}));
  EXPECT_EQ(row_text(pc.video, 2), "> a");
  EXPECT_EQ(screen_cursor(), (std::pair{2, 3}));
  EXPECT_EQ(hardware_cursor(), (pc::CursorPosition{2, 3}));
}

TEST_F(KeyReader, BackspaceInTheLineEditorGoesBackOverTheRowEnd) {
  // A long line wrapped: its last character stands in column 79 of the row above.
  con.set_cursor(2, 77);
  // The three characters fill columns 77 to 79, which takes the cursor to the start of row 3
  // before anything is erased.
  con.print_inline("abc{KEEP}"_text);
  ASSERT_EQ(screen_cursor(), (std::pair{3, 0}));
  line_edit = {true, 3};
  script.key(keys::Backspace);
  EXPECT_EQ(con.read_key(), (console::KeyResult{KeyOutcome::OtherKey, 0x08, 0x0E}));
  EXPECT_EQ(row_text(pc.video, 2).substr(77), "ab");
  EXPECT_EQ(screen_cursor(), (std::pair{2, 79}));
  EXPECT_EQ(hardware_cursor(), (pc::CursorPosition{2, 79}));
  // What is typed next takes the place of the erased character.
  line_edit = {true, 2};
  script.type("x");
  con.read_key();
  // The x fills column 79 again, so the cursor wraps to row 3 once more while that row stays
  // empty.
  EXPECT_EQ(row_text(pc.video, 2).substr(77), "abx");
  EXPECT_EQ(row_text(pc.video, 3), "");
  EXPECT_EQ(screen_cursor(), (std::pair{3, 0}));
}

// The prompt takes columns 0 to 12 and leaves the cursor in column 13. Backspace steps back to
// column 12 and blanks it, which was a blank already, so just the cursor position shows the
// effect.
TEST_F(KeyReader, BackspaceOutsideTheLineEditorBlanksTheCellToTheLeft) {
  con.set_cursor(8, 0);
  script.key(keys::Backspace);
  con.press_a_key();
  EXPECT_EQ(row_text(pc.video, 8), " PRESS A KEY");
  EXPECT_EQ(screen_cursor(), (std::pair{8, 12}));
}

TEST_F(KeyReader, BackspaceAtAMenuIsAnOtherKeyWithoutEcho) {
  con.set_cursor(2, 0);
  con.print_inline("ab{KEEP}"_text);
  script.key(keys::Backspace);
  EXPECT_EQ(con.read_menu_key(), (console::KeyResult{KeyOutcome::OtherKey, 0x08, 0x0E}));
  EXPECT_EQ(row_text(pc.video, 2), "ab");
}

TEST_F(KeyReader, MenuKeysFoldOnlyLowerCaseLetters) {
  // The brace is the character right after 'z', so it catches a fold whose upper limit is one too
  // high; 'a' and 'z' are the two ends of the range.
  script.type("az1Z{");
  for (const char expected : {'A', 'Z', '1', 'Z', '{'}) {
    const console::KeyResult got = con.read_menu_key();
    EXPECT_EQ(got.outcome, KeyOutcome::CharKey);
    EXPECT_EQ(got.character, expected);
  }
  EXPECT_EQ(row_text(pc.video, 0), "");
}

}  // namespace
