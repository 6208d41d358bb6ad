// The capture rules over a screen page built cell by cell.
#include "report/capture_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

// Screen cells, and the rows a line ran on from, as the screen writer records them.
struct Page {
  std::array<std::uint8_t, pc::ScreenBytes> screen{};
  console::RowsRunOn run_on;
};

// The colours result lines begin in; other rows take light grey.
constexpr std::uint8_t Location = 0x0F, Heading = 0x03, Changed = 0x0D;

// A row's text and the colour it is written in.
struct Row {
  Row(const char* text) : text(text) {}
  Row(const std::string& text) : text(text) {}
  Row(std::string_view text, std::uint8_t attribute) : text(text), attribute(attribute) {}
  std::string_view text;
  std::uint8_t attribute = 0x07;
};

// A blank screen with `rows` written from row 2 on; each text runs on into the rows below
// as the screen writer wraps it, and the next text starts on the row after its last.
Page page(std::initializer_list<Row> rows) {
  Page page;
  for (std::size_t i = 0; i < page.screen.size(); i += 2) {
    page.screen[i] = ' ';
    page.screen[i + 1] = 0x07;
  }
  std::size_t cell = static_cast<std::size_t>(report::FirstResultRow * pc::ScreenColumns);
  for (const Row& row : rows) {
    for (char c : row.text) {
      page.screen[cell * 2] = static_cast<std::uint8_t>(c);
      page.screen[cell * 2 + 1] = row.attribute;
      if (cell % pc::ScreenColumns == pc::ScreenColumns - 1)
        page.run_on.set(cell / pc::ScreenColumns);
      ++cell;
    }
    // The new line after the text; a text that filled its row has already moved on.
    cell = (cell / pc::ScreenColumns + 1) * pc::ScreenColumns;
  }
  return page;
}

std::string capture(const Page& page, bool changed) {
  std::array<std::uint8_t, report::PageCaptureMax> out{};
  const std::size_t n = report::capture_result_rows(page.screen, page.run_on, changed, out);
  return std::string(reinterpret_cast<const char*>(out.data()), n);
}

TEST(CaptureRules, WorkedExampleOfANewRun) {
  const Page screen = page({"C:\\NEWDIR", "README   TXT         1,234 01-02-99  3:04p",
                            "Old LOC C:\\DOS", "EDIT     COM           413 05-31-94  6:22a"});
  EXPECT_EQ(capture(screen, false),
            "C:\\NEWDIR\r\n"
            "README   TXT         1,234 01-02-99  3:04p\r\n"
            "Old LOC C:\\DOS\r\n"
            "EDIT     COM           413 05-31-94  6:22a\r\n");
}

struct LineCase {
  const char* what;
  bool changed;
  std::uint8_t attribute;
  std::string_view screen;
  std::string_view report;
};

TEST(CaptureRules, EachKindOfResultLine) {
  const LineCase cases[] = {
      {"New location: the whole path, blanks and all", false, Location, "C:\\srv\\My Documents",
       "C:\\srv\\My Documents"},
      {"New location: not the blanks that end its row", false, Location, "C:\\NEW DIR  ",
       "C:\\NEW DIR"},
      {"Old LOC: the whole heading", false, Heading, "Old LOC C:\\srv\\My Music",
       "Old LOC C:\\srv\\My Music"},
      {"Changed run's Old LOC: the whole heading", true, Heading,
       "Old LOC C:\\Program Files\\My App 2.0", "Old LOC C:\\Program Files\\My App 2.0"},
      {"Changed run's Old LOC without a blank", true, Heading, "Old LOC C:\\DOS.OLD\\BIN  ",
       "Old LOC C:\\DOS.OLD\\BIN"},
      {"a line of another colour ends at the blank after a colon", false, 0x07, "C:\\NEW DIR",
       "C:\\NEW"},
      {"New file: text after the time is cut", false, 0x0E,
       "README   TXT         1,234 01-02-99  3:04p readme.txt",
       "README   TXT         1,234 01-02-99  3:04p"},
      {"Changed file: all but the final full stop", true, Changed,
       "EDIT     COM           413 05-31-94  6:22a 1,024 bytes dif.",
       "EDIT     COM           413 05-31-94  6:22a 1,024 bytes dif"},
      {"Changed run: a backslash makes the blank the end mark", true, 0x07, "X:\\DOS.OLD\\BIN X",
       "X:\\DOS.OLD\\BIN"},
      {"Changed file: a full stop in the long name is kept", true, Changed,
       "EDIT     COM           413 05-31-94  6:22a edit.com 1,024 bytes dif.",
       "EDIT     COM           413 05-31-94  6:22a edit.com 1,024 bytes dif"},
      {"Changed: a full stop before any colon is kept", true, Changed,
       "A.B      TXT           413 05-31-94  6:22a 0 bytes dif.",
       "A.B      TXT           413 05-31-94  6:22a 0 bytes dif"},
      {"a cell byte is copied unchanged", false, Location, "C:\\\xC4\x0A\xFF \xFE\xFD\xEA",
       "C:\\\xC4\x0A\xFF \xFE\xFD\xEA"},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(capture(page({Row(c.screen, c.attribute)}), c.changed),
              std::string(c.report) + "\r\n")
        << c.what;
  }
}

TEST(CaptureRules, AnEmptyPageGivesNothing) {
  EXPECT_EQ(capture(page({}), false), "");
  EXPECT_EQ(capture(page({}), true), "");
}

TEST(CaptureRules, TheFirstRowBeginningWithABlankEndsThePage) {
  const Page screen = page({"C:\\A", " C:\\B", "C:\\C"});
  EXPECT_EQ(capture(screen, false), "C:\\A\r\n");
}

TEST(CaptureRules, HeaderRowsAreNotRead) {
  Page screen = page({"C:\\A"});
  for (int c = 0; c < 12; ++c) screen.screen[static_cast<std::size_t>(c * 2)] = "Standby.....:"[c];
  EXPECT_EQ(capture(screen, false), "C:\\A\r\n");
}

TEST(CaptureRules, AReportLineRunningOverRowsIsOneLineAndTheNextRowFollows) {
  // A location of 100 characters without a blank: its report line ends in the second row.
  const std::string path = "C:\\" + std::string(97, 'P');
  const Page screen = page({path, "C:\\NEXT"});
  EXPECT_EQ(capture(screen, false), path + "\r\nC:\\NEXT\r\n");
}

TEST(CaptureRules, ALocationWithBlanksRunningOverRowsIsWhole) {
  // A blank in column 79 and at the start of the second row; the row the heading ran on into
  // holds text after a blank of its own.
  const std::string path = "C:\\" + std::string(76, 'P') + "  Q R";
  const std::string file = "README   TXT         1,234 01-02-99  3:04p";
  const Page headed = page({Row("Old LOC " + path, Heading), Row(file, 0x0E)});
  EXPECT_EQ(capture(headed, false), "Old LOC " + path + "\r\n" + file + "\r\n");
  const std::string changed = file + " 1,024 bytes dif.";
  const Page headed_changed = page({Row("Old LOC " + path, Heading), Row(changed, Changed)});
  EXPECT_EQ(capture(headed_changed, true),
            "Old LOC " + path + "\r\n" + file + " 1,024 bytes dif\r\n");
  const Page absent = page({Row(path, Location), Row(file, 0x0E)});
  EXPECT_EQ(capture(absent, false), path + "\r\n" + file + "\r\n");
}

TEST(CaptureRules, AChangedLineRunningOverRowsEndsAtItsFullStop) {
  const std::string line =
      "EDIT     COM           413 05-31-94  6:22a " + std::string(60, 'n') + " 1,024 bytes dif.";
  const Page screen = page({line, "Old LOC C:\\X"});
  EXPECT_EQ(capture(screen, true), line.substr(0, line.size() - 1) + "\r\nOld LOC C:\\X\r\n");
}

TEST(CaptureRules, TheWrappedTailOfANewFileLineIsNoLineOfItsOwn) {
  const std::string file = "README   TXT         1,234 01-02-99  3:04p " + std::string(50, 'x') +
                           ":y z";  // the tail even holds a colon and a blank
  const Page screen = page({file, "C:\\NEXT"});
  EXPECT_EQ(capture(screen, false), "README   TXT         1,234 01-02-99  3:04p\r\nC:\\NEXT\r\n");
}

TEST(CaptureRules, ALineThatFillsItsRowExactlyDoesNotEndThePage) {
  // The screen writer moves on after column 79 and the line's new line leaves an empty row.
  const std::string location = "C:\\" + std::string(77, 'L');
  const Page screen = page({location, "C:\\NEXT"});
  EXPECT_EQ(capture(screen, false), location + "\r\nC:\\NEXT\r\n");
}

TEST(CaptureRules, ALineStillOpenAtTheEndOfRow24EndsThereWithCrLf) {
  const std::string rows(23 * 80, 'Q');  // rows 2 to 24 without a colon
  EXPECT_EQ(capture(page({rows}), false), rows + "\r\n");
}

TEST(CaptureRules, AFullPageOfShortLinesFitsTheBound) {
  std::initializer_list<Row> lines = {"C:\\A", "C:\\B", "C:\\C", "C:\\D", "C:\\E", "C:\\F",
                                      "C:\\G", "C:\\H", "C:\\I", "C:\\J", "C:\\K", "C:\\L",
                                      "C:\\M", "C:\\N", "C:\\O", "C:\\P", "C:\\Q", "C:\\R",
                                      "C:\\S", "C:\\T", "C:\\U", "C:\\V", "C:\\W"};
  const std::string report = capture(page(lines), false);
  EXPECT_EQ(report.size(), 23u * 6u);
  EXPECT_EQ(report.substr(report.size() - 6), "C:\\W\r\n");
}

}  // namespace
