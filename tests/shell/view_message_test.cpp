/*
 * Checks the two pages of view_message on the screen and, below them, the word wrapping of
 * lay_out_text by itself. The page tests script a key for each page and look at the screen between
 * the keys. The Layout tests pass short texts through lay_out and compare the first four rows.
 * Neither group calls start_up, so the memory blocks are not taken.
 */
#include <string>
#include <vector>

#include "shell/view_message.h"
#include "support/driftdet_rig.h"
#include "support/screen.h"

namespace {
using test::row_mismatch;
using test::row_text;
using test::text_at;

using ViewMessage = test::ShellTest;

void expect_blue_blank_rows(const pc::Video& video, std::initializer_list<int> rows) {
  for (const int row : rows) {
    EXPECT_EQ(row_text(video, row), "") << "row " << row;
    EXPECT_TRUE(test::all_attribute(video, row, 0, 80, 0x17)) << "row " << row;
  }
}

TEST_F(ViewMessage, FirstPage) {
  script
      .check([](const pc::Video& video) {
        EXPECT_EQ(row_mismatch(video, 1, 0, {{" ATTENTION WINDOWS USERS: ", 0x1C}}), "");
        const char* paragraph[] = {
            "  ALWAYS execute \"SCANTREE.BAT\" in Dos mode (before launching Windows).",
            "Otherwise, you will NOT get a \"true\" report. NOTE: You can use ",
            "\"DRIFTDET.EXE\" at the Dos prompt, since the list (via \"SCANTREE.BAT\") has been ",
            "created.",
        };
        for (int i = 0; i < 4; ++i) {
          EXPECT_EQ(row_mismatch(video, 3 + i, 0, {{paragraph[i], 0x1E}}), "");
        }
        EXPECT_EQ(row_mismatch(video, 8, 0, {{"  ", 0x1E}, {" Press a key ", 0x0F}}), "");
        // Two blanks and the 13 columns of the prompt fill columns 0 to 14; the other 65 have the
        // same light grey on blue as the blank rows.
        EXPECT_TRUE(test::all_attribute(video, 8, 15, 65, 0x17));
        expect_blue_blank_rows(video, {0, 2, 7, 9, 24});
        EXPECT_FALSE(video.cursor_visible());
      })
      .key(pc::keys::Esc)  // Esc turns the page too
      .key(pc::keys::Esc);
  shell::view_message(dd);
  EXPECT_TRUE(script.empty());
}

TEST_F(ViewMessage, SecondPage) {
  script.key(pc::keys::function(1))
      .check([](const pc::Video& video) {
        EXPECT_EQ(row_mismatch(video, 1, 0, {{" RENAMED DIRECTORY/S AND/OR FILES:", 0x1C}}), "");
        const std::pair<int, const char*> starts[] = {
            {3, " A renamed directory"},
            {4, "(in "},
            {5, "file/list before"},
            {6, "in the older list"},
            {8, " As you know"},
            {9, "SOLUTION:"},
            {11, " \"Location\""},
            {12, "the "},
            {14, " SUMMARY:"},
            {16, " What is in one list"},
            {17, "at the same locations"},
            {18, "reported"},
        };
        for (const auto& [row, start] : starts) {
          EXPECT_TRUE(row_text(video, row).starts_with(start)) << row_text(video, row);
          EXPECT_EQ(test::attribute_at(video, row, 0), 0x1E) << "row " << row;
        }
        // Two rows end exactly at column 79; the next chunk starts the next row.
        EXPECT_EQ(text_at(video, 3, 72), "file/s  ");
        // These 11 characters fill columns 69 to 79, with the closing blank in the last one.
        EXPECT_EQ(text_at(video, 8, 69), "\"Missing\". ");
        EXPECT_EQ(row_mismatch(video, 20, 0, {{"   ", 0x1E}, {" Press a key ", 0x0F}}), "");
        expect_blue_blank_rows(video, {0, 2, 7, 10, 13, 15, 19, 21, 22, 23, 24});
        EXPECT_FALSE(video.cursor_visible());
      })
      .key(pc::keys::Up);
  shell::view_message(dd);
  EXPECT_EQ(dd.console.text_attribute(), 0x0F);
  EXPECT_TRUE(script.empty());
}

// The layout of a text of words and separators from column 0 of row 0.
struct Layout : test::ShellTest {
  // Setting the mode clears the screen and the cursor goes back to the corner, so a test can lay
  // out a second text without remains of the first.
  std::vector<std::string> lay_out(const std::string& text) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    pc.video.set_video_mode(3);
    dd.console.set_cursor(0, 0);
    shell::lay_out_text(dd, bytes);
    std::vector<std::string> rows;
    for (int row = 0; row < 4; ++row) rows.push_back(row_text(pc.video, row));
    return rows;
  }
};

TEST_F(Layout, AChunkEndingInColumnSeventyNineStaysOnTheRow) {
  const std::string word(79, 'a');
  EXPECT_EQ(lay_out(word + " bc "), (std::vector<std::string>{word, "bc", "", ""}));
}

TEST_F(Layout, TheSeparatorTravelsWithTheWordBeforeIt) {
  // "bcde" alone would end in column 79; with its blank it would need column 80.
  const std::string first(75, 'a');
  // 75 letters and a blank fill columns 0 to 75, so bcde would take 76 to 79 and its blank column
  // 80, which is off the row.
  EXPECT_EQ(lay_out(first + " bcde "), (std::vector<std::string>{first, "bcde", "", ""}));
}

TEST_F(Layout, DigitsAndHyphensAreSeparators) {
  const std::string first(69, 'a');
  // The hyphen ends a chunk, so sub- fits in columns 70 to 73; directories with its blank needs 12
  // more columns and wraps.
  EXPECT_EQ(lay_out(first + " sub-directories 12ab "),
            (std::vector<std::string>{first + " sub-", "directories 12ab", "", ""}));
  // Each digit ends a chunk: x1 takes columns 71 and 72, the digits 2 to 8 take 73 to 79, and 9
  // starts the next row.
  EXPECT_EQ(lay_out(std::string(70, 'a') + " x1234567890y "),
            (std::vector<std::string>{std::string(70, 'a') + " x12345678", "90y", "", ""}));
}

TEST_F(Layout, NewLinesAndAttributesTakeNoColumn) {
  // 0xFF marks the next byte as an attribute, and the carriage return starts a new row. The
  // literal is split because \x1E followed directly by ab would be read as one longer hex escape.
  const std::string text =
      "\xFF\x1E"
      "ab \rcd \xFF\x0C"
      "ef ";
  const std::vector<std::string> rows = lay_out(text);
  EXPECT_EQ(rows, (std::vector<std::string>{"ab", "cd ef", "", ""}));
  EXPECT_EQ(test::attribute_at(pc.video, 1, 0), 0x1E);
  EXPECT_EQ(test::attribute_at(pc.video, 1, 3), 0x0C);
}

}  // namespace
