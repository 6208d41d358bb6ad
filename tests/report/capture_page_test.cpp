// Page capture into the report file, and the completion of a report, on real files.
#include "report/capture_page.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "data_area/result_header.h"
#include "report/complete_report.h"
#include "support/driftdet_rig.h"
#include "support/screen.h"

namespace {
using data_area::CompareMode;

const std::string NewTitle = "\"New\" Locations (unless \"Old LOC\") & Files\r\n\r\n";

struct CapturePage : test::ShellTest {
  void SetUp() override { shell::start_up(dd); }

  void report_to(std::string_view path, CompareMode mode = CompareMode::New,
                 bool locations_only = false) {
    dd.report_switch = true;
    std::memcpy(dd.report_path.data(), path.data(), path.size());
    dd.command.run.compare_mode = mode;
    dd.command.run.locations_only = locations_only;
    data_area::show_result_header(dd);
  }
  // A result line as the printers put it on the page: its text, then a new line.
  void print_line(std::string_view text) {
    using namespace console::literals;
    dd.console.print_string(text);
    dd.console.print_inline("{NL}{KEEP}"_text);
  }
  // Full pages of twenty location lines of 70 characters, captured until OutputBlock is
  // written out; `expected` gets their report lines.
  int capture_until_written(std::string& expected) {
    int pages = 0;
    while (dd.files.output_fill != 0 || pages == 0) {
      data_area::show_result_header(dd);
      for (int i = 0; i < 20; ++i) {
        std::string line = "C:\\" + std::to_string(10000 + pages) + "\\";
        line += std::string(68 - line.size(), '-') + std::to_string(10 + i);
        print_line(line);
        expected += line + "\r\n";
      }
      report::capture_page(dd);
      ++pages;
    }
    return pages;
  }
  bool fails(const std::function<void(data_area::Driftdet&)>& operation) {
    try {
      operation(dd);
    } catch (const data_area::ReturnToMenu&) {
      return true;
    }
    return false;
  }
};

TEST_F(CapturePage, WorkedExample) {
  report_to("REPORT.TXT");
  print_line("C:\\NEWDIR");
  print_line("README   TXT         1,234 01-02-99  3:04p");
  print_line("Old LOC C:\\DOS");
  print_line("EDIT     COM           413 05-31-94  6:22a");
  const auto before = pc.video.displayed();
  const std::array<std::uint8_t, pc::ScreenBytes> screen = [&] {
    std::array<std::uint8_t, pc::ScreenBytes> copy{};
    std::memcpy(copy.data(), before.data(), copy.size());
    return copy;
  }();

  report::capture_page(dd);
  EXPECT_EQ(std::memcmp(screen.data(), pc.video.displayed().data(), screen.size()), 0)
      << "the capture changed the screen";
  EXPECT_EQ(dir.read("REPORT.TXT"), "") << "nothing is written before a flush";
  // A fresh page follows; the end of the run finds it empty and adds nothing.
  data_area::show_result_header(dd);
  report::complete_report(dd);

  EXPECT_EQ(dir.read("REPORT.TXT"), NewTitle +
                                        "C:\\NEWDIR\r\n"
                                        "README   TXT         1,234 01-02-99  3:04p\r\n"
                                        "Old LOC C:\\DOS\r\n"
                                        "EDIT     COM           413 05-31-94  6:22a\r\n");
  EXPECT_FALSE(dd.files.output_open);
  EXPECT_EQ(pc.dos.faults().count(pc::DosCall::Commit), 1u);
}

TEST_F(CapturePage, AChangedFileLineKeepsAllButItsFinalFullStop) {
  report_to("R.TXT", CompareMode::Changed);
  print_line("Old LOC C:\\DOS");
  print_line("EDIT     COM           413 05-31-94  6:22a 1,024 bytes dif.");
  report::complete_report(dd);
  EXPECT_EQ(dir.read("R.TXT"),
            "Changed Files\r\n\r\nOld LOC C:\\DOS\r\n"
            "EDIT     COM           413 05-31-94  6:22a 1,024 bytes dif\r\n");
}

// A long name after the time wraps onto the next row; a blank of the name may stand in column
// 79, so the row below begins with the rest of the name or with a blank. Neither is a report
// line of its own, and neither ends the page.
TEST_F(CapturePage, AWrappedNameWithABlankInColumn79IsSkipped) {
  const std::string file = "README   TXT         1,234 01-02-99  3:04p";  // 42 characters
  const std::string tails[] = {
      " " + std::string(36, 'x') + " yyyy",   // the next row begins with "yyyy"
      " " + std::string(36, 'x') + "  yyyy",  // the next row begins with a blank
      " " + std::string(36, 'x') + " ",       // 80 characters ending with a blank
  };
  for (const std::string& tail : tails) {
    dd.files = data_area::FileState{};
    report_to("R.TXT");
    print_line(file + tail);
    print_line("C:\\NEXT");
    report::complete_report(dd);
    EXPECT_EQ(dir.read("R.TXT"), NewTitle + file + "\r\nC:\\NEXT\r\n") << tail.size();
  }
}

// Result lines drawn in their colours as the comparison draws them, each followed by one more
// line: the report keeps each line whole where it should, a row the line ran on into is no
// report line of its own, and the line below is neither swallowed nor lost. (The cells of a
// cyan heading and of a cleared page have the same colour.)
TEST_F(CapturePage, ResultLinesEndWhereTheScreenLineEnds) {
  constexpr std::uint8_t Heading = 0x03, Location = 0x0F, File = 0x0E;
  const std::string time = "NOTES    TXT         1,234 12-22-26  8:10a";  // 42 characters
  const std::string path = "C:\\" + std::string(65, 'P');
  struct Case {
    const char* what;
    CompareMode mode;
    std::uint8_t colour;     // 0 for a changed line: light magenta and its size difference
    std::string line;        // a changed line without its size difference
    std::string difference;  // of a changed line
    std::string report;
  };
  const Case cases[] = {
      {"changed, a dotted long name", CompareMode::Changed, 0, time + " notes.txt", "7",
       time + " notes.txt 7 bytes dif"},
      {"changed, over two rows", CompareMode::Changed, 0,
       time + " a.long.dotted.name.of.a.file.txt", "1,234,567",
       time + " a.long.dotted.name.of.a.file.txt 1,234,567 bytes dif"},
      {"changed, a backslash in the long name", CompareMode::Changed, 0,
       time + " back\\slash.v2.txt", "12", time + " back\\slash.v2.txt 12 bytes dif"},
      {"heading over 80, a blank in column 79", CompareMode::New, Heading,
       "Old LOC " + path + "QQQ TAIL", "", "Old LOC " + path + "QQQ TAIL"},
      {"heading of exactly 80 ending in a blank", CompareMode::New, Heading,
       "Old LOC " + path + "QQQ ", "", "Old LOC " + path + "QQQ"},
      {"Changed heading over 80, a blank in column 79", CompareMode::Changed, Heading,
       "Old LOC " + path + "Q.Q TAIL", "", "Old LOC " + path + "Q.Q TAIL"},
      {"absent location over 80, a blank in column 79", CompareMode::New, Location,
       path + std::string(11, 'Q') + " TAIL", "", path + std::string(11, 'Q') + " TAIL"},
      {"absent location of exactly 80 ending in a blank", CompareMode::Missing, Location,
       path + std::string(11, 'Q') + " ", "", path + std::string(11, 'Q')},
      {"file line over 80, a blank in column 79", CompareMode::New, File,
       time + " " + std::string(36, 'n') + " more", "", time},
      {"file line of exactly 80 ending in a blank", CompareMode::Missing, File,
       time + " " + std::string(36, 'n') + " ", "", time},
  };
  using namespace console::literals;
  const auto draw_changed = [this](std::string_view line, std::string_view difference) {
    dd.console.print_inline("{A0D}{KEEP}"_text);
    dd.console.print_string(std::string(line) + " ");
    dd.console.print_inline("{A07}{KEEP}"_text);
    dd.console.print_string(std::string(difference) + " bytes dif.");
    dd.console.print_inline("{A0E}{NL}{KEEP}"_text);
  };
  const auto draw = [this](std::uint8_t colour, std::string_view line) {
    dd.console.set_text_attribute(colour);
    dd.console.print_string(line);
    dd.console.print_inline("{A0E}{NL}{KEEP}"_text);
  };
  for (const Case& c : cases) {
    dd.files = data_area::FileState{};
    report_to("R.TXT", c.mode);
    if (c.colour == 0) {
      draw_changed(c.line, c.difference);
    } else {
      draw(c.colour, c.line);
    }
    const std::string shown = c.colour == 0 ? c.line + " " + c.difference + " bytes dif." : c.line;
    ASSERT_EQ(shown.size() >= 80, dd.console.screen_cursor().row > 3) << c.what;
    std::string next;
    if (c.mode == CompareMode::Changed) {
      draw_changed("EDIT     COM           413 05-31-94  6:22a", "1,024");
      next = "EDIT     COM           413 05-31-94  6:22a 1,024 bytes dif";
    } else {
      next = "README   TXT         1,234 01-02-99  3:04p";
      draw(File, next + " readme.txt");
    }
    report::complete_report(dd);
    const std::string title = c.mode == CompareMode::Changed ? "Changed Files\r\n\r\n"
                              : c.mode == CompareMode::New
                                  ? NewTitle
                                  : "Missing Locations (and their Files) and Files\r\n\r\n";
    EXPECT_EQ(dir.read("R.TXT"), title + c.report + "\r\n" + next + "\r\n") << c.what;
  }
}

TEST_F(CapturePage, ARunThatFindsNothingGivesTheTitleOfItsModeAndAnEmptyLine) {
  struct Case {
    CompareMode mode;
    bool locations_only;
    const char* title;
  };
  const Case cases[] = {
      {CompareMode::New, false, "\"New\" Locations (unless \"Old LOC\") & Files"},
      {CompareMode::New, true, "\"New\" Locations Only"},
      {CompareMode::Missing, false, "Missing Locations (and their Files) and Files"},
      {CompareMode::Missing, true, "Missing Locations Only"},
      {CompareMode::Changed, false, "Changed Files"},
      {CompareMode::Changed, true, "Changed Files"},
  };
  for (const Case& c : cases) {
    dd.files = data_area::FileState{};
    report_to("EMPTY.TXT", c.mode, c.locations_only);
    report::complete_report(dd);
    EXPECT_EQ(dir.read("EMPTY.TXT"), std::string(c.title) + "\r\n\r\n");
  }
}

TEST_F(CapturePage, TheFirstCaptureCreatesOrTruncatesTheFileLaterOnesAppend) {
  dir.write("R.TXT", std::string(500, 'o'));
  report_to("R.TXT");
  print_line("C:\\ONE");
  report::capture_page(dd);
  EXPECT_EQ(dir.read("R.TXT"), "");
  data_area::show_result_header(dd);
  print_line("C:\\TWO");
  report::complete_report(dd);
  EXPECT_EQ(dir.read("R.TXT"), NewTitle + "C:\\ONE\r\nC:\\TWO\r\n");
}

TEST_F(CapturePage, PathsAreDosPaths) {
  std::filesystem::create_directories(dir / "sub" / "deeper");
  const std::string absolute = "C:" + (dir / "sub").string() + "/ABS.TXT";
  struct Case {
    std::string typed;
    std::filesystem::path written;
  };
  const Case cases[] = {
      {"BARE.TXT", dir / "BARE.TXT"},
      {"sub\\deeper\\..\\REL.TXT", dir / "sub" / "REL.TXT"},
      {"SUB/DEEPER/FWD.TXT", dir / "sub" / "deeper" / "FWD.TXT"},
      {absolute, dir / "sub" / "ABS.TXT"},
  };
  for (const Case& c : cases) {
    dd.files = data_area::FileState{};
    dd.report_path = {};
    report_to(c.typed);
    print_line("C:\\X");
    report::complete_report(dd);
    EXPECT_TRUE(std::filesystem::exists(c.written)) << c.typed;
  }
}

TEST_F(CapturePage, APathThatCannotBeCreatedAbandonsTheRunWithTheReportStillOn) {
  for (const char* path : {"NOFOLDER\\R.TXT", "D:\\R.TXT"}) {
    dd.files = data_area::FileState{};
    report_to(path);
    print_line("C:\\X");
    const int bells = script.bells();
    script.key(pc::keys::Esc);  // answers the pause without an echo
    EXPECT_TRUE(fails(report::capture_page)) << path;
    EXPECT_EQ(script.bells(), bells + 1);
    EXPECT_EQ(test::row_text(pc.video, 4),
              "Error creating \"DDx.REF\" or report file  PRESS A KEY");
    EXPECT_EQ(test::attribute_at(pc.video, 4, 0), 0x0C);
    EXPECT_TRUE(dd.report_switch);
    EXPECT_FALSE(dd.files.output_open);
  }
  EXPECT_FALSE(dir.exists("R.TXT"));
}

TEST_F(CapturePage, OutputBlockIsWrittenOutFrom60000BytesOn) {
  report_to("R.TXT");
  std::string expected = NewTitle;
  // 46 title bytes and 1,440 a page: the 42nd page brings 60,526 bytes.
  EXPECT_EQ(capture_until_written(expected), 42);
  EXPECT_EQ(dir.read("R.TXT"), expected);
  EXPECT_EQ(pc.dos.faults().count(pc::DosCall::Write), 1u);
  data_area::show_result_header(dd);
  print_line("C:\\LAST");
  report::complete_report(dd);
  EXPECT_EQ(dir.read("R.TXT"), expected + "C:\\LAST\r\n");
}

TEST_F(CapturePage, AFullDiskWhileWritingOutKeepsWhatWasWritten) {
  report_to("R.TXT");
  pc.dos.faults().fail(pc::DosCall::Write);  // writes half of the bytes
  script.key(pc::keys::Esc);                 // answers the pause without an echo
  std::string expected = NewTitle;
  EXPECT_THROW(capture_until_written(expected), data_area::ReturnToMenu);
  EXPECT_EQ(test::row_text(pc.video, 23),
            "Error Writing to \"DDx.REF\" or report file  PRESS A KEY");
  EXPECT_EQ(test::attribute_at(pc.video, 23, 0), 0x0C);
  EXPECT_EQ(dir.read("R.TXT"), expected.substr(0, 60526 / 2));
  EXPECT_FALSE(dd.files.output_open);
  EXPECT_EQ(dd.files.output_fill, 0);
  EXPECT_TRUE(dd.report_switch);
}

TEST_F(CapturePage, AReportThatCannotBeCommittedOrClosedIsAWriteError) {
  for (const pc::DosCall call : {pc::DosCall::Commit, pc::DosCall::Close}) {
    dd.files = data_area::FileState{};
    report_to("R.TXT");
    print_line("C:\\X");
    pc.dos.faults().fail(call);
    script.key(pc::keys::Esc);  // answers the pause without an echo
    EXPECT_TRUE(fails(report::complete_report));
    EXPECT_NE(test::row_text(pc.video, 4).find("Error Writing to"), std::string::npos);
    EXPECT_FALSE(dd.files.output_open);
    EXPECT_EQ(dir.read("R.TXT"), NewTitle + "C:\\X\r\n");
  }
}

}  // namespace
