// The R command: the path prompt, its line editor and the overwrite question.
#include "report/enter_report_path.h"

#include <gtest/gtest.h>

#include <string>

#include "support/driftdet_rig.h"
#include "support/screen.h"

namespace {
using pc::keys::keypad;
using test::row_mismatch;

constexpr int PromptRow = 2;
// The prompt text is 17 characters long, so the first typed character lands in column 17 and 80 -
// 17 = 63 fit on the row.
constexpr int PathColumn = 17;  // behind "[path]filename > "

// Calls the command directly, without the menu. A test queues its keys and screen checks first,
// since enter_report_path works through them before it returns.
struct ReportCommand : test::ShellTest {
  void SetUp() override { shell::start_up(dd); }
  // Reads up to the first zero byte, so it relies on the command ending the path with one.
  std::string path() const { return reinterpret_cast<const char*>(dd.report_path.data()); }
};

// R and these keys through the whole program in a directory with `existing` in it: the
// answer of the main menu's report line afterwards.
std::string menu_answer_after(std::string_view keys_typed, std::string_view existing = {}) {
  test::TempDir dir;
  // Written before the program starts, so that the path typed can name a file that is already
  // there.
  if (!existing.empty()) dir.write(existing, "keep me");
  pc::KeyScript script;
  pc::Pc pc{script, {.current_directory = dir.str()}};
  std::string answer;
  // The check sits between the typed keys and the X, so it sees the menu after the command has
  // ended. It takes three cells, which is why an expected "NO " carries a blank.
  script.type("R").type(keys_typed).check([&answer](const pc::Video& video) {
    answer = test::text_at(video, 17, 35, 3);
  });
  script.type("X");
  EXPECT_EQ(shell::run_driftdet(pc), 0);
  if (!existing.empty()) {
    EXPECT_EQ(dir.read(existing), "keep me");
  }
  return answer;
}

TEST_F(ReportCommand, PromptScreen) {
  script.check([](const pc::Video& video) {
    EXPECT_EQ(row_mismatch(video, 0, 0,
                           {{" Create a \"Report\" File (New, Missing, or Changed) ", 0x1E},
                            {"  Esc clears", 0x0E}}),
              "");
    EXPECT_EQ(row_mismatch(video, PromptRow, 0, {{"[path]filename >", 0x0A}}), "");
    EXPECT_EQ(video.cursor(), (pc::CursorPosition{PromptRow, PathColumn}));
  });
  script.type("ab").check([](const pc::Video& video) {
    EXPECT_EQ(row_mismatch(video, PromptRow, 0, {{"[path]filename > ", 0x0A}, {"ab", 0x0F}}), "");
  });
  script.key(pc::keys::Enter);
  report::enter_report_path(dd);
  EXPECT_EQ(path(), "ab");
  EXPECT_TRUE(dd.report_switch);
}

TEST(ReportMenu, EscOrAnEmptyEnterLeaveTheReportOff) {
  EXPECT_EQ(menu_answer_after("\x1B"), "NO ");
  EXPECT_EQ(menu_answer_after("\r"), "NO ");
  // Esc after typing, and Enter once everything typed was taken back.
  EXPECT_EQ(menu_answer_after("abc\x1B"), "NO ");
  // Two backspaces undo "ab", so Enter meets an empty line just as in the second case.
  EXPECT_EQ(menu_answer_after("ab\b\b\r"), "NO ");
}

TEST(ReportMenu, AConfirmedPathShowsYesOnTheMenu) {
  EXPECT_EQ(menu_answer_after("REPORT.TXT\r"), "YES");
}

TEST_F(ReportCommand, RStartsWithTheReportOff) {
  // Switched on beforehand, so that only the command itself can account for the false found after
  // Esc.
  dd.report_switch = true;
  script.key(pc::keys::Esc);
  report::enter_report_path(dd);
  EXPECT_FALSE(dd.report_switch);
}

TEST_F(ReportCommand, BackspaceOnAnEmptyLineDoesNothing) {
  script.key(pc::keys::Backspace).check([](const pc::Video& video) {
    EXPECT_EQ(row_mismatch(video, PromptRow, 0, {{"[path]filename >", 0x0A}}), "");
    // The prompt's last cell is a blank anyway; the cursor position below is what would betray a
    // step back into the prompt.
    EXPECT_EQ(test::char_at(video, PromptRow, PathColumn - 1), ' ');
    EXPECT_EQ(video.cursor(), (pc::CursorPosition{PromptRow, PathColumn}));
  });
  script.type("x\r");
  report::enter_report_path(dd);
  EXPECT_EQ(path(), "x");
}

TEST_F(ReportCommand, BackspaceTakesBackTheLastCharacter) {
  script.type("abc").key(pc::keys::Backspace).check([](const pc::Video& video) {
    EXPECT_EQ(test::row_text(video, PromptRow), "[path]filename > ab");
    EXPECT_EQ(video.cursor(), (pc::CursorPosition{PromptRow, PathColumn + 2}));
  });
  // The d must take the place of the erased c, in the stored path as well as on the screen.
  script.type("d\r");
  report::enter_report_path(dd);
  EXPECT_EQ(path(), "abd");
}

TEST_F(ReportCommand, KeysThatTypeNothingAreIgnored) {
  // The ignored keys stand between "r1" and "3": one that entered a character or moved the cursor
  // would spoil "r13".
  script.type("r1").keys({*keypad('2'), pc::keys::Left, pc::keys::function(1), pc::keys::Tab,
                          *pc::keys::alt('a'), *keypad('.')});
  script.type("3").check([](const pc::Video& video) {
    EXPECT_EQ(test::row_text(video, PromptRow), "[path]filename > r13");
  });
  script.key(pc::keys::Enter);
  report::enter_report_path(dd);
  EXPECT_EQ(path(), "r13");
}

TEST_F(ReportCommand, ThePathIsKeptAsTyped) {
  script.type("..\\Out/My Report.txt\r");
  report::enter_report_path(dd);
  EXPECT_EQ(path(), "..\\Out/My Report.txt");
}

TEST_F(ReportCommand, TheHundredAndTwentiethCharacterIsRefused) {
  const std::string typed(119, 'a');
  // 119 characters fill the line, so b, c and d are all dropped.
  script.type(typed).type("bcd").check([](const pc::Video& video) {
    // 63 characters fit behind the prompt on its row, the other 56 go on below.
    EXPECT_EQ(test::text_at(video, PromptRow, PathColumn), std::string(63, 'a'));
    EXPECT_EQ(test::row_text(video, PromptRow + 1), std::string(56, 'a'));
    EXPECT_EQ(video.cursor(), (pc::CursorPosition{PromptRow + 1, 56}));
  });
  // Backspace frees a place again.
  script.key(pc::keys::Backspace).type("ef\r");
  report::enter_report_path(dd);
  EXPECT_EQ(path(), std::string(118, 'a') + "e");
  // Index 119 is the place behind the longest path and must hold its closing zero.
  EXPECT_EQ(dd.report_path[119], 0);
}

TEST_F(ReportCommand, AnExistingFileIsAskedAbout) {
  dir.write("OLD.TXT", "keep me");
  // N: the empty prompt again; then Y switches the report on without touching the file.
  script.type("OLD.TXT\r").check([](const pc::Video& video) {
    EXPECT_EQ(row_mismatch(video, 5, 0, {{" File exist, replace it?  Y/N", 0x0E}}), "");
  });
  // x is no answer and leaves the question standing, so the n still reaches it. Otherwise n would
  // be typed into the path line.
  script.type("x").type("n").check([](const pc::Video& video) {
    EXPECT_EQ(test::row_text(video, PromptRow), "[path]filename >");
    EXPECT_EQ(test::row_text(video, 5), "");
  });
  // The other spelling finds the same file, so the question comes again and takes the y without an
  // Enter.
  script.type("old.txt\r").type("y");
  report::enter_report_path(dd);
  EXPECT_EQ(script.bells(), 2);
  EXPECT_TRUE(dd.report_switch);
  // The second entry replaces the first, in the case it was typed.
  EXPECT_EQ(path(), "old.txt");
  EXPECT_EQ(dir.read("OLD.TXT"), "keep me");
}

TEST(ReportMenu, EscAtTheOverwriteQuestionLeavesTheReportOff) {
  // The Esc comes after Enter, so it answers the question, not the path line; the helper also
  // checks that the file kept its content.
  EXPECT_EQ(menu_answer_after("OLD.TXT\r\x1B", "OLD.TXT"), "NO ");
  EXPECT_EQ(menu_answer_after("OLD.TXT\rY", "OLD.TXT"), "YES");
}

TEST_F(ReportCommand, APathThatCannotBeOpenedIsNotAskedAbout) {
  // The folder does not exist, yet the path is accepted and the report switched on; the error
  // appears only when a run tries to create the file.
  script.type("NOWHERE\\R.TXT\r");
  report::enter_report_path(dd);
  EXPECT_EQ(script.bells(), 0);
  EXPECT_TRUE(dd.report_switch);
}

}  // namespace
