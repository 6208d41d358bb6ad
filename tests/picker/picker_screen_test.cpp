// The picker screen driven by keys: the name column and its highlight, scrolling, the page
// keys' 23 steps, the NOTE of the NEWer pick, the file stamps and the current directory.
#include "picker/picker_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "picker/pick_file.h"
#include "support/driftdet_rig.h"
#include "support/screen.h"

namespace {

using pc::keys::Down;
using pc::keys::Enter;
using pc::keys::PgDn;
using pc::keys::PgUp;
using pc::keys::Up;

// Screen attributes with the background in the high digit and the text colour in the low one:
// light cyan on blue, and black on light grey.
constexpr std::uint8_t Blue = 0x1B, Bar = 0x70;

// Inherits the rig as well, so tests reach dir, script, dd and pc directly. Each test queues its
// script before calling pick(), which plays it.
struct Picker : ::testing::Test, test::DriftdetRig {
  // Reference files DD1001.REF, DD1002.REF, ...: their sorted order is their number's.
  void make(int count) {
    for (int i = 1; i <= count; ++i) dir.write(name(i), "");
  }
  // Starting from 1000 keeps the number at four digits, so byte order and number order agree;
  // DD2.REF and DD10.REF would not.
  static std::string name(int i) { return "DD" + std::to_string(1000 + i) + ".REF"; }
  picker::PickOutcome pick(bool older = true) {
    // The two flags are set as opposites: choosing the NEWer file presupposes that the OLDer one
    // is already picked.
    dd.command.picker.picking_older = older;
    dd.command.picker.older_picked = !older;
    return picker::pick_file(dd);
  }
  std::string chosen() const { return text_of(dd.name_scratch); }
};

// Rows 0 to 23 show these records (numbers; 0 for a blank row), record `highlighted` in the
// bar on its row.
void expect_column(const pc::Video& video, int first, int last, int highlighted) {
  for (int row = 0; row < 24; ++row) {
    // Rows past the last record count as record 0: for records 1 to 1, rows 1 to 23 must be blank
    // and still blue.
    const int record = first + row <= last ? first + row : 0;
    const std::string name = record == 0 ? "" : Picker::name(record);
    const std::uint8_t attribute = record == highlighted ? Bar : Blue;
    EXPECT_EQ(test::text_at(video, row, 0, 13), name + std::string(13 - name.size(), ' '))
        << "row " << row;
    EXPECT_TRUE(test::all_attribute(video, row, 0, 13, attribute)) << "row " << row;
  }
}

// Wraps expect_column as a check for the script. The numbers are captured by value since the check
// outlives this call.
auto column(int first, int last, int highlighted) {
  return [=](const pc::Video& video) { expect_column(video, first, last, highlighted); };
}

TEST_F(Picker, OneRecord) {
  make(1);
  script
      .check([](const pc::Video& video) {
        expect_column(video, 1, 1, 1);
        // row_mismatch gives an empty string when the runs of text and attribute, laid end to end
        // from the given column, match the row.
        EXPECT_EQ(test::row_mismatch(video, 3, 15, {{" Select OLDer file ", Bar}}), "");
        EXPECT_EQ(test::row_mismatch(video, 5, 15,
                                     {{"Use ", 0x03},
                                      {"\x18\x19 PgUp PgDn ", 0x0F},
                                      {"keys to move to desired file", 0x03}}),
                  "");
        EXPECT_EQ(
            test::row_mismatch(video, 7, 15,
                               {{"Press ", 0x03}, {" Enter ", 0x0F}, {"to select the file", 0x03}}),
            "");
        EXPECT_EQ(test::row_mismatch(video, 9, 15,
                                     {{"Press ", 0x03}, {" Esc ", 0x0F}, {"to Abort", 0x03}}),
                  "");
        // These 32 characters from column 15 put the stamp itself at column 47, where later tests
        // look for it.
        EXPECT_EQ(test::text_at(video, 11, 15, 32), "Highlighted file's Date & Time: ");
        EXPECT_TRUE(test::all_attribute(video, 11, 15, 32, 0x0D));
        EXPECT_EQ(test::row_text(video, 2), "");  // no NOTE in OLDer mode
        EXPECT_FALSE(video.cursor_visible());
      })
      .keys({Up, Down, PgUp, PgDn})
      .check(column(1, 1, 1))
      .key(Enter);
  EXPECT_EQ(pick(), picker::PickOutcome::Chosen);
  EXPECT_EQ(chosen(), "DD1001.REF");
  // Row 24: the current directory in bright white.
  EXPECT_EQ(test::row_mismatch(pc.video, 24, 0, {{dd.current_dir_text, 0x0F}}), "");
}

TEST_F(Picker, TwentyFourRecordsAllVisible) {
  make(24);
  // 23 steps bring the bar from row 0 to row 23, the last record; one more Down must neither move
  // nor scroll.
  script.repeat(Down, 23).check(column(1, 24, 24)).key(Down).check(column(1, 24, 24)).key(Enter);
  EXPECT_EQ(pick(), picker::PickOutcome::Chosen);
  EXPECT_EQ(chosen(), name(24));
  EXPECT_EQ(dd.command.picker.highlight_row, 23);
}

TEST_F(Picker, DownOnTheLastRowScrolls) {
  make(30);
  // The 24th Down finds the bar on row 23 with records left, so the window moves instead: record 2
  // comes to the top and the bar stays on its row, now on record 25.
  script.repeat(Down, 23).check(column(1, 30, 24)).key(Down).check(column(2, 30, 25)).key(Enter);
  EXPECT_EQ(pick(), picker::PickOutcome::Chosen);
  EXPECT_EQ(chosen(), name(25));
}

TEST_F(Picker, PageKeysMake23Steps) {
  make(100);
  // The first PgDn only moves the bar, from record 1 to 24. The second starts on row 23, so all
  // its 23 steps scroll: top 24, bar on 47. PgUp then walks the bar back up to row 0 without
  // scrolling.
  script.key(PgDn)
      .check(column(1, 100, 24))
      .key(PgDn)
      .check(column(24, 100, 47))
      .key(PgUp)
      .check(column(24, 100, 24))
      .key(Enter);
  EXPECT_EQ(pick(), picker::PickOutcome::Chosen);
  EXPECT_EQ(chosen(), name(24));
}

TEST_F(Picker, PgUpFromTheTenthRecordScrollsBackInNineSteps) {
  make(100);
  // Highlight on row 0 with the 10th record on top.
  script.repeat(Down, 32).repeat(Up, 23).check(column(10, 100, 10)).key(PgUp);
  script.check(column(1, 100, 1)).key(pc::keys::Esc);
  EXPECT_EQ(pick(), picker::PickOutcome::Esc);
  // top_record counts from zero, so record 1 on top is 0.
  EXPECT_EQ(dd.command.picker.top_record, 0);
}

TEST_F(Picker, KeypadDigitsMoveWithNumLock) {
  make(100);
  // The digits act as the arrow and page keys printed with them: 2 Down, 3 PgDn, 8 Up, 9 PgUp. At
  // the 9 the bar is on row 22, so 22 steps reach row 0 and the last one scrolls back to record 1.
  script.key(*pc::keys::keypad('2'))
      .check(column(1, 100, 2))
      .key(*pc::keys::keypad('3'))  // 22 steps down to row 23, one more scrolls
      .check(column(2, 100, 25))
      .key(*pc::keys::keypad('8'))
      .check(column(2, 100, 24))
      .key(*pc::keys::keypad('9'))
      .check(column(1, 100, 1))
      .type("j")  // other keys change nothing
      .key(Enter);
  EXPECT_EQ(pick(), picker::PickOutcome::Chosen);
  EXPECT_EQ(chosen(), name(1));
}

TEST_F(Picker, NewerModeNamesTheFirstPick) {
  make(2);
  const std::string first = "DD3.REF";
  // The first pick is handed over in name_scratch, and the NOTE takes its name from there: no
  // DD3.REF exists in this directory. The new choice later replaces it in the same place.
  std::copy(first.begin(), first.end(), dd.name_scratch.begin());
  script
      .check([](const pc::Video& video) {
        EXPECT_EQ(test::row_mismatch(video, 2, 15,
                                     {{"NOTE: \"DD3.REF\" was selected for OLDer file", 0x0E}}),
                  "");
        EXPECT_EQ(test::row_mismatch(video, 3, 15, {{" Select NEWer (more recent) file ", Bar}}),
                  "");
      })
      .key(Down)
      .check([](const pc::Video& video) {
        EXPECT_EQ(test::text_at(video, 2, 15, 10), "NOTE: \"DD3");  // not redrawn, still there
      })
      .key(Enter);
  EXPECT_EQ(pick(false), picker::PickOutcome::Chosen);
  EXPECT_EQ(chosen(), name(2));
}

TEST_F(Picker, FileStamps) {
  struct Case {
    int year, month, day, hour, minute, second;
    std::string date_and_minutes, seconds, suffix;
    std::uint8_t suffix_attribute;
  };
  // The seconds shown are the two-second count that a DOS stamp holds, so 28 gives :14 and 58
  // gives :29. The year is counted from 1900, which makes 2100 a three-digit 100. Hours 13 and up
  // lose 12, while midnight stays 00.
  const std::vector<Case> cases{
      {1998, 3, 15, 14, 30, 28, "03-15-98  02:30", ":14", "P", 0x07},
      {2003, 1, 1, 0, 5, 0, "01-01-03  00:05", ":00", "A", 0x0F},
      {1999, 12, 31, 12, 0, 58, "12-31-99  12:00", ":29", "P", 0x07},
      {2100, 6, 7, 13, 1, 2, "06-07-100  01:01", ":01", "P", 0x07},
  };
  for (const Case& c : cases) {
    // A rig of its own for each case hides the fixture's, giving an empty directory and an unused
    // script. pick() works on the fixture's data, so pick_file is called directly below.
    test::DriftdetRig rig;
    rig.dir.write("DD1.REF", "");
    const auto handle = rig.pc.dos.open("DD1.REF");
    ASSERT_TRUE(handle);
    rig.pc.dos.set_stamp(handle.value,
                         pc::make_stamp(c.year, c.month, c.day, c.hour, c.minute, c.second));
    rig.pc.dos.close(handle.value);
    rig.script
        .check([&](const pc::Video& video) {
          EXPECT_EQ(test::row_mismatch(video, 11, 15,
                                       {{"Highlighted file's Date & Time: ", 0x0D},
                                        {c.date_and_minutes, 0x0F},
                                        {c.seconds, 0x02},
                                        {c.suffix, c.suffix_attribute}}),
                    "")
              << c.year;
        })
        .key(Enter);
    rig.dd.command.picker.picking_older = true;
    EXPECT_EQ(picker::pick_file(rig.dd), picker::PickOutcome::Chosen);
  }
}

TEST_F(Picker, ATwelveCharacterNameLeavesOneBlankOfTheBar) {
  dir.write("DD123456.REF", "");
  script
      .check([](const pc::Video& video) {
        // The bar is 13 cells wide, so twelve characters leave one blank in it; the cell at column
        // 13 already lies outside and keeps the attribute 0x07.
        EXPECT_EQ(test::text_at(video, 0, 0, 14), "DD123456.REF  ");
        EXPECT_TRUE(test::all_attribute(video, 0, 0, 13, Bar));
        EXPECT_EQ(test::attribute_at(video, 0, 13), 0x07);
      })
      .key(Enter);
  EXPECT_EQ(pick(), picker::PickOutcome::Chosen);
  EXPECT_EQ(chosen(), "DD123456.REF");
}

TEST_F(Picker, AFileThatCannotBeOpenedBeepsAndShowsNoStamp) {
  make(2);
  // The second file's stamp is read first by the drawing after Down.
  script
      .check([this](const pc::Video& video) {
        // Seeing a stamp for the first file shows that the blanks expected later come from the
        // failure. The fault is armed only here, as an earlier one would hit the first file's
        // open.
        EXPECT_NE(test::text_at(video, 11, 47, 2), "  ");
        pc.dos.faults().fail(pc::DosCall::Open);
      })
      .key(Down)
      .check([](const pc::Video& video) {
        // Twenty cells cover even the longest stamp of FileStamps, the one with the three-digit
        // year.
        EXPECT_EQ(test::text_at(video, 11, 47, 20), std::string(20, ' '));
      })
      .key(Enter);
  EXPECT_EQ(pick(), picker::PickOutcome::Chosen);
  EXPECT_EQ(script.bells(), 1);
  EXPECT_EQ(chosen(), name(2));  // Enter still returns the name
}

TEST_F(Picker, ALongCurrentDirectoryKeepsToRow24) {
  make(1);
  dd.current_dir_text = "C:\\" + std::string(60, 'a') + "\\" + std::string(60, 'b');
  script.key(Enter);
  EXPECT_EQ(pick(), picker::PickOutcome::Chosen);
  // Six characters of "C:\..." and the last 73 of the path make 79, one less than the row holds.
  // The tail kept here is twelve a's, the backslash and all sixty b's.
  const std::string shown = "C:\\..." + dd.current_dir_text.substr(dd.current_dir_text.size() - 73);
  EXPECT_EQ(test::row_mismatch(pc.video, 24, 0, {{shown, 0x0F}}), "");
  EXPECT_EQ(test::text_at(pc.video, 0, 0, 10), name(1));  // nothing scrolled
  EXPECT_EQ(dd.current_dir_text.size(), 124u);            // the text itself is whole
}

}  // namespace
