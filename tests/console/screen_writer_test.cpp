#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "support/screen.h"

namespace {
using namespace console::literals;
using test::attribute_at;
using test::char_at;
using test::row_text;
using test::text_at;

using ScreenWriter = test::ConsoleTest;

TEST_F(ScreenWriter, CharactersGoIntoScreenMemoryInTheTextAttribute) {
  con.set_cursor(3, 5);
  con.print_inline("{A1E}Ab{A0C}c"_text);
  EXPECT_EQ(text_at(pc.video, 3, 5, 3), "Abc");
  EXPECT_EQ(test::attributes_at(pc.video, 3, 5, 3), (std::vector<std::uint8_t>{0x1E, 0x1E, 0x0C}));
  EXPECT_EQ(screen_cursor(), (std::pair{3, 8}));
  EXPECT_EQ(con.screen_cursor().offset, (3 * 80 + 8) * 2);
  EXPECT_EQ(con.text_attribute(), 0x0C);
}

TEST_F(ScreenWriter, AttributeZeroIsInvisibleTextAndDoesNotEndIt) {
  // The name chooser's prompt end: the visible cursor rests on an invisible blank.
  con.set_cursor(4, 10);
  con.print_inline("{A0F}DD1.REF {A00} {LEFT}{KEEP}"_text);
  EXPECT_EQ(text_at(pc.video, 4, 10, 9), "DD1.REF  ");
  EXPECT_EQ(attribute_at(pc.video, 4, 17), 0x0F);
  EXPECT_EQ(attribute_at(pc.video, 4, 18), 0x00);
  EXPECT_EQ(hardware_cursor(), (pc::CursorPosition{4, 18}));
  EXPECT_EQ(con.text_attribute(), 0x00);
}

TEST_F(ScreenWriter, AttributeByteRules) {
  // FF FF xx is {Axx}: a second FFh only sets AttributePending again.
  con.print_inline("{HOME}{FF}{FF}{1E}x"_text);
  EXPECT_EQ(attribute_at(pc.video, 0, 0), 0x1E);
  // A text ending in FFh leaves the next text's first byte as the attribute.
  con.print_inline("y{FF}"_text);
  EXPECT_TRUE(con.attribute_pending());
  con.print_inline("{0B}z"_text);
  EXPECT_FALSE(con.attribute_pending());
  EXPECT_EQ(text_at(pc.video, 0, 0, 3), "xyz");
  EXPECT_EQ(attribute_at(pc.video, 0, 2), 0x0B);
  // Across write_byte calls as well, and a control byte taken as an attribute is no control.
  con.write_byte(0xFF);
  con.write_byte(0xFE);
  EXPECT_EQ(con.text_attribute(), 0xFE);
  EXPECT_EQ(text_at(pc.video, 0, 0, 3), "xyz");
}

TEST_F(ScreenWriter, ZeroEndsTheTextUnlessItIsAnAttribute) {
  const std::array<std::uint8_t, 4> text{'a', 0x00, 'b', 0x00};
  con.print_inline(text);
  EXPECT_EQ(row_text(pc.video, 0), "a");
}

TEST_F(ScreenWriter, ClearScreenUsesTheAttributeInForce) {
  con.print_inline("{A17}{CLS}"_text);
  EXPECT_TRUE(test::all_attribute(pc.video, 0, 0, 80, 0x17));
  EXPECT_TRUE(test::all_attribute(pc.video, 24, 0, 80, 0x17));
  con.set_cursor(9, 9);
  con.print_inline("{A0C}x{CLS}{A1E}"_text);
  EXPECT_EQ(row_text(pc.video, 9), "");
  EXPECT_TRUE(test::all_attribute(pc.video, 12, 0, 80, 0x0C));
  EXPECT_EQ(screen_cursor(), (std::pair{0, 0}));
}

TEST_F(ScreenWriter, CursorMovesStopAtTheirLimits) {
  struct Case {
    std::uint8_t row, column, control;
    int to_row, to_column;
  };
  const Case cases[] = {
      {7, 0, console::control::Left, 7, 0},   {0, 7, console::control::Up, 0, 7},
      {24, 7, console::control::Down, 24, 7}, {5, 79, console::control::Right, 6, 0},
      {7, 5, console::control::Left, 7, 4},   {7, 5, console::control::Up, 6, 5},
      {7, 5, console::control::Down, 8, 5},   {7, 5, console::control::Right, 7, 6},
  };
  for (const Case& c : cases) {
    con.set_cursor(c.row, c.column);
    pc.video.set_cursor(pc::ParkedRow, 0);
    con.write_byte(c.control);
    EXPECT_EQ(screen_cursor(), (std::pair{c.to_row, c.to_column})) << int(c.control);
    // A move goes through set_cursor; at a limit not even the hardware cursor moves.
    const bool moved = c.to_row != c.row || c.to_column != c.column;
    const pc::CursorPosition expected =
        moved ? pc::CursorPosition{static_cast<std::uint8_t>(c.to_row),
                                   static_cast<std::uint8_t>(c.to_column)}
              : test::Parked;
    EXPECT_EQ(hardware_cursor(), expected) << int(c.control);
  }
}

TEST_F(ScreenWriter, ColumnSeventyNineWrapsThroughANewLine) {
  con.set_cursor(10, 79);
  con.print_inline("{A0E}x{KEEP}"_text);
  EXPECT_EQ(char_at(pc.video, 10, 79), 'x');
  EXPECT_EQ(screen_cursor(), (std::pair{11, 0}));
  EXPECT_EQ(hardware_cursor(), (pc::CursorPosition{11, 0}));
}

TEST_F(ScreenWriter, ColumnSeventyNineOfTheLastRowScrollsTheScreen) {
  con.set_cursor(1, 0);
  con.print_inline("{A1E}top"_text);
  con.set_cursor(24, 78);
  con.print_inline("ab"_text);
  EXPECT_EQ(row_text(pc.video, 0), "top");
  EXPECT_EQ(text_at(pc.video, 23, 78), "ab");
  EXPECT_EQ(row_text(pc.video, 24), "");
  EXPECT_EQ(screen_cursor(), (std::pair{24, 0}));
}

// The record of the rows a line ran on from: set by a character in column 79 (a blank as
// well), cleared with the screen, moved with it when it scrolls.
TEST_F(ScreenWriter, RowsALineRanOnFromAreRecorded) {
  const auto rows = [this] {
    std::string set;
    for (int r = 0; r < pc::ScreenRows; ++r) {
      if (con.rows_run_on()[static_cast<std::size_t>(r)]) set += std::to_string(r) + " ";
    }
    return set;
  };
  con.print_inline("{A03}{CLS}"_text);
  con.set_cursor(5, 70);
  con.print_inline("{A03}123456789 {KEEP}"_text);  // a blank in column 79, as cleared
  con.set_cursor(7, 0);
  con.print_inline("short{NL}{NL}"_text);
  con.set_cursor(9, 70);
  con.print_inline("0123456789{NL}{KEEP}"_text);  // exactly to column 79: row 10 stays empty
  EXPECT_EQ(rows(), "5 9 ");
  EXPECT_EQ(screen_cursor(), (std::pair{11, 0}));
  con.set_cursor(9, 0);
  con.print_inline("{RIGHT}{DOWN}"_text);  // cursor moves write no cells
  EXPECT_EQ(rows(), "5 9 ");

  // A line running from row 23 over row 24 scrolls the screen: the rows move up by one.
  con.set_cursor(23, 0);
  con.print_string(std::string(170, 'x'));
  EXPECT_EQ(row_text(pc.video, 22), std::string(80, 'x'));
  EXPECT_EQ(row_text(pc.video, 24), std::string(10, 'x'));
  EXPECT_EQ(rows(), "4 8 22 23 ");
  con.print_inline("{NL}{NL}{KEEP}"_text);
  EXPECT_EQ(rows(), "2 6 20 21 ");

  con.print_inline("{CLS}"_text);
  EXPECT_EQ(rows(), "");
}

TEST_F(ScreenWriter, NewLineGoesToTheNextRowOrScrolls) {
  con.set_cursor(4, 30);
  con.print_inline("{NL}{KEEP}"_text);
  EXPECT_EQ(screen_cursor(), (std::pair{5, 0}));
  con.set_cursor(24, 0);
  con.print_inline("last{NL}x"_text);
  EXPECT_EQ(row_text(pc.video, 23), "last");
  EXPECT_EQ(row_text(pc.video, 24), "x");
}

TEST_F(ScreenWriter, LineFeedByteIsAGlyph) {
  con.set_cursor(2, 0);
  con.print_inline("a{0A}b"_text);
  EXPECT_EQ(text_at(pc.video, 2, 0, 3), "a\nb");
  EXPECT_EQ(screen_cursor(), (std::pair{2, 3}));
}

TEST_F(ScreenWriter, WithoutKeepTheCursorIsParkedButTheTextGoesOnBehind) {
  con.set_cursor(3, 0);
  con.print_inline("abc"_text);
  EXPECT_EQ(hardware_cursor(), test::Parked);
  EXPECT_FALSE(pc.video.cursor_visible());
  con.print_inline("def{KEEP}"_text);
  EXPECT_EQ(row_text(pc.video, 3), "abcdef");
  EXPECT_EQ(hardware_cursor(), (pc::CursorPosition{3, 6}));
  EXPECT_TRUE(con.keep_cursor());
  con.print_inline(""_text);
  EXPECT_FALSE(con.keep_cursor());
  EXPECT_EQ(hardware_cursor(), test::Parked);
}

TEST_F(ScreenWriter, PutCharKeepsTheCursorAndInterpretsTheByte) {
  con.set_cursor(6, 10);
  con.put_char('Q');
  EXPECT_EQ(hardware_cursor(), (pc::CursorPosition{6, 11}));
  con.put_char(0x0D);
  EXPECT_EQ(screen_cursor(), (std::pair{7, 0}));
  EXPECT_EQ(hardware_cursor(), (pc::CursorPosition{7, 0}));
  // FFh takes the {KEEP} behind it as the attribute: nothing keeps the cursor.
  con.put_char(0xFF);
  EXPECT_EQ(con.text_attribute(), 0xFC);
  EXPECT_FALSE(con.attribute_pending());
  EXPECT_EQ(hardware_cursor(), test::Parked);
}

TEST_F(ScreenWriter, PrintStringStopsAtTheZero) {
  const std::array<std::uint8_t, 6> name{'D', 'D', '1', 0, 'X', 'Y'};
  con.set_cursor(0, 0);
  con.print_string(name);
  con.print_string(std::string_view("ab"));
  EXPECT_EQ(row_text(pc.video, 0), "DD1ab");
  EXPECT_EQ(hardware_cursor(), (pc::CursorPosition{0, 5}));
}

// Text of a listing: the bytes that are controls in the program's own texts are glyphs there,
// also in the last column of the last row, where the line goes on as any character makes it.
TEST_F(ScreenWriter, PrintGlyphsWritesControlBytesAsCharacters) {
  const std::string controls = "\xFF\xFE\xFD\xFC\xED\xEC\xEB\xEA\x0D";
  struct Case {
    std::uint8_t row, column;
    std::pair<int, int> cursor_after;
  };
  for (const Case& c : {Case{5, 10, {5, 21}}, Case{24, 77, {24, 8}}}) {
    con.set_text_attribute(0x07);
    con.print_inline("{CLS}{A0E}"_text);
    con.set_cursor(3, 0);
    con.print_inline("kept{KEEP}"_text);
    con.set_cursor(c.row, c.column);
    const std::string text = "A" + controls + "Z\x00Q";
    con.print_glyphs(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    const std::string cells = "A" + controls + "Z";
    const bool scrolled = c.row == 24;
    const std::string shown = scrolled ? text_at(pc.video, 23, 77, 3) + text_at(pc.video, 24, 0, 8)
                                       : text_at(pc.video, c.row, c.column, 11);
    EXPECT_EQ(shown, cells) << int{c.row};
    EXPECT_EQ(attribute_at(pc.video, scrolled ? 24 : c.row, scrolled ? 3 : c.column + 1), 0x0E);
    EXPECT_EQ(row_text(pc.video, scrolled ? 2 : 3), "kept");  // no clear, no scroll but the wrap
    EXPECT_EQ(con.text_attribute(), 0x0E);
    EXPECT_FALSE(con.attribute_pending());
    EXPECT_EQ(screen_cursor(), c.cursor_after);
    EXPECT_EQ(hardware_cursor(),
              (pc::CursorPosition{static_cast<std::uint8_t>(c.cursor_after.first),
                                  static_cast<std::uint8_t>(c.cursor_after.second)}));
  }
}

TEST_F(ScreenWriter, PrintNumberToTheScreen) {
  con.set_cursor(0, 0);
  con.print_number(0);
  con.put_char(' ');
  con.print_number(65535);
  con.put_char(' ');
  con.print_number(1070);
  EXPECT_EQ(row_text(pc.video, 0), "0 65535 1070");
}

TEST_F(ScreenWriter, PrintNumberIntoATextWithDigitsToText) {
  std::array<std::uint8_t, 6> digits{'9', '9', '9', '9', '9', '9'};
  digit_text = {true, digits};
  con.print_number(12);
  EXPECT_EQ(digits, (std::array<std::uint8_t, 6>{'1', '2', 0, '9', '9', '9'}));
  EXPECT_EQ(digit_text.pos.data(), digits.data() + 2);
  EXPECT_EQ(row_text(pc.video, 0), "");
  // A buffer that is full takes no more digits.
  digit_text = {true, std::span(digits).first(3)};
  con.print_number(65535);
  EXPECT_EQ(digits, (std::array<std::uint8_t, 6>{'6', '5', 0, '9', '9', '9'}));
}

TEST_F(ScreenWriter, SaveAndRestoreCursor) {
  con.set_cursor(12, 34);
  con.save_cursor();
  con.set_cursor(1, 1);
  con.park_cursor();
  EXPECT_EQ(screen_cursor(), (std::pair{1, 1}));
  con.restore_cursor();
  EXPECT_EQ(screen_cursor(), (std::pair{12, 34}));
  EXPECT_EQ(hardware_cursor(), (pc::CursorPosition{12, 34}));
}

TEST_F(ScreenWriter, DrawRunsRepeatsEachCharacter) {
  const std::array<std::uint8_t, 9> runs{' ', 1, 0xC4, 3, 0xFF, 1, 0x1E, 1, 0};
  con.set_cursor(2, 2);
  con.print_inline("{KEEP}"_text);
  con.draw_runs(runs);
  EXPECT_EQ(text_at(pc.video, 2, 2, 4), " \xC4\xC4\xC4");
  EXPECT_EQ(con.text_attribute(), 0x1E);
  EXPECT_EQ(screen_cursor(), (std::pair{2, 6}));
  EXPECT_EQ(hardware_cursor(), (pc::CursorPosition{2, 2}));
  EXPECT_TRUE(con.keep_cursor());
}

}  // namespace

namespace {

// A console of its own for each side of a comparison.
struct Side : test::ConsoleTest {
  using ConsoleTest::ConsoleTest;
  void TestBody() override {}
};

void expect_same(const test::ConsoleTest& a, const test::ConsoleTest& b, const std::string& what,
                 bool with_keep = true) {
  ASSERT_TRUE(std::ranges::equal(a.pc.video.displayed(), b.pc.video.displayed())) << what;
  EXPECT_EQ(a.pc.video.cursor(), b.pc.video.cursor()) << what;
  EXPECT_EQ(a.con.screen_cursor(), b.con.screen_cursor()) << what;
  EXPECT_EQ(a.con.rows_run_on(), b.con.rows_run_on()) << what;
  if (with_keep) {
    EXPECT_EQ(a.con.keep_cursor(), b.con.keep_cursor()) << what;
  }
  EXPECT_EQ(a.con.attribute_pending(), b.con.attribute_pending()) << what;
  EXPECT_EQ(a.con.text_attribute(), b.con.text_attribute()) << what;
}

// One console writes a text with print_string, the other byte by byte with put_char, from the
// same state: the screens and everything the writers show must agree.
// Texts of mostly plain characters, with controls, the attribute byte and zeros among them,
// drawn from starting points at the ends of rows, on the last row, and with the cursor parked.
template <class Draw, class DrawBytewise>
void expect_same_drawing(Draw draw, DrawBytewise draw_bytewise, bool with_keep) {
  std::mt19937 random(1625);
  Side whole;
  Side bytewise;
  constexpr std::array<std::uint8_t, 6> Special{0x0D, 0xFF, 0xFE, 0xEB, 0xFC, 0x00};
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::uint8_t> text(random() % 200);
    for (std::uint8_t& byte : text) {
      byte = random() % 40 == 0 ? Special[random() % Special.size()]
                                : static_cast<std::uint8_t>(0x20 + random() % 0x60);
    }
    const auto row = static_cast<std::uint8_t>(std::array{0, 12, 23, 24}[random() % 4]);
    const auto column = static_cast<std::uint8_t>(std::array{0, 1, 40, 78, 79}[random() % 5]);
    const bool parked = random() % 3 == 0;
    const bool cleared = random() % 50 == 0;
    for (Side* side : {&whole, &bytewise}) {
      if (cleared) side->con.clear_screen();
      side->con.set_cursor(row, column);
      if (parked) side->con.park_cursor();
    }
    draw(whole.con, text);
    draw_bytewise(bytewise.con, text);
    expect_same(whole, bytewise, "round " + std::to_string(round), with_keep);
    if (testing::Test::HasFailure()) return;
  }
}

TEST(PrintString, DrawsWhatPutCharDrawsByteByByte) {
  expect_same_drawing(
      [](console::Console& con, std::span<const std::uint8_t> text) { con.print_string(text); },
      [](console::Console& con, std::span<const std::uint8_t> text) {
        for (const std::uint8_t byte : text) {
          if (byte == 0) break;
          con.put_char(byte);
        }
      },
      true);
}

// Without control bytes print_glyphs draws what print_string draws, on a VGA and with the
// retrace wait of a CGA.
TEST(PrintGlyphs, DrawsWhatPrintStringDrawsForPlainText) {
  for (const pc::Adapter adapter : {pc::Adapter::Vga, pc::Adapter::Cga}) {
    std::mt19937 random(2026);
    Side glyphs(pc::PcSettings{.adapter = adapter});
    Side string(pc::PcSettings{.adapter = adapter});
    for (Side* side : {&glyphs, &string}) side->con.detect_video();
    for (int round = 0; round < 500; ++round) {
      std::vector<std::uint8_t> text(random() % 200);
      for (std::uint8_t& byte : text) {
        byte = static_cast<std::uint8_t>(0x20 + random() % 0xCA);  // below the controls
      }
      const auto row = static_cast<std::uint8_t>(std::array{0, 12, 24}[random() % 3]);
      const auto column = static_cast<std::uint8_t>(std::array{0, 40, 78, 79}[random() % 4]);
      const bool parked = random() % 3 == 0;
      for (Side* side : {&glyphs, &string}) {
        side->con.set_cursor(row, column);
        if (parked) side->con.park_cursor();
      }
      glyphs.con.print_glyphs(text);
      string.con.print_string(text);
      expect_same(glyphs, string, "round " + std::to_string(round));
      if (testing::Test::HasFailure()) return;
    }
  }
}

TEST(PrintInline, DrawsWhatWriteByteDrawsByteByByte) {
  expect_same_drawing(
      [](console::Console& con, std::span<const std::uint8_t> text) { con.print_inline(text); },
      [](console::Console& con, std::span<const std::uint8_t> text) {
        bool keep = false;
        for (const std::uint8_t byte : text) {
          const bool pending = con.attribute_pending();
          if (byte == console::control::End && !pending) break;
          con.write_byte(byte);
          keep = keep || (!pending && byte == console::control::Keep);
        }
        if (keep) {
          con.set_cursor(con.screen_cursor().row, con.screen_cursor().column);
        } else {
          con.park_cursor();
        }
      },
      false);
}

}  // namespace
