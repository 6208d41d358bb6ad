/*
 * Draws the main menu and compares the whole 80 by 25 screen, text and colour attributes, with
 * what its state should show. Rows that never vary sit in one table, checked by expect_fixed_rows;
 * row 17 follows the report switch and row 23 the two selected file names, so the tests check
 * those separately. Most tests set the state and draw directly, while the last one runs the
 * program.
 */
#include <cstring>

#include "shell/main_menu.h"
#include "support/driftdet_rig.h"
#include "support/screen.h"

namespace {
using test::row_mismatch;
using test::Run;

using MainMenu = test::ShellTest;

// The frame is 28 cells wide, as is the title row between its edges: a blank, a corner, 24 line
// characters, a corner and a blank. From column 18 it reaches column 45.
const std::string Top = " \xDA" + std::string(24, '\xC4') + "\xBF ";
const std::string Bottom = " \xC0" + std::string(24, '\xC4') + "\xD9 ";

struct Row {
  int row;
  int column;
  std::vector<Run> runs;
};

const std::vector<Row> FixedRows = {
    {0, 18, {{Top, 0x1E}}},
    {1, 18, {{" \xB3  DRIFT DETECTOR  V1.8  \xB3 ", 0x1E}}},
    {2, 18, {{Bottom, 0x1E}}},
    {6, 4, {{"Note: A \"DIR_FILS.LST\" file must be prepared first in order to Create", 0x0E}}},
    {7, 0, {{"          a \"DDx.REF\" reference file.  Use \"SCANTREE.BAT\".", 0x0E}}},
    {9, 15, {{"C", 0x0F}, {"reate a \"DDx.REF\" file", 0x0A}}},
    {11,
     15,
     {{"D", 0x0F},
      {"ifferences", 0x0A},
      {" Changed", 0x0D},
      {" files in the same location", 0x07}}},
    {13, 15, {{"M", 0x0F}, {"issing", 0x0A}, {" locations and files", 0x07}}},
    {15, 15, {{"N", 0x0F}, {"ew", 0x0A}, {" (new additions) locations and files", 0x07}}},
    {19, 15, {{"V", 0x0F}, {"iew very important message", 0x0C}}},
    {21, 15, {{"e", 0x0A}, {"X", 0x0F}, {"it  ", 0x0A}, {"V1.8009", 0x01}}},
};

void expect_fixed_rows(const pc::Video& video) {
  for (const Row& row : FixedRows)
    EXPECT_EQ(row_mismatch(video, row.row, row.column, row.runs), "");
  // These 12 blank rows and the 11 in the table make 23 of 25; only 17 and 23 are left to the
  // caller. The attribute check catches coloured blanks, which row text alone would not show.
  for (const int blank : {3, 4, 5, 8, 10, 12, 14, 16, 18, 20, 22, 24}) {
    EXPECT_EQ(test::row_text(video, blank), "") << "row " << blank;
    EXPECT_TRUE(test::all_attribute(video, blank, 0, 80, 0x07)) << "row " << blank;
  }
}

// Copies the closing zero too, so the field must hold the name's length plus one: 12 bytes for
// DD12345.REF.
void set_name(std::span<std::uint8_t> field, const char* name) {
  std::memcpy(field.data(), name, std::strlen(name) + 1);
}

std::vector<Run> last_files(const std::string& first, const std::string& second) {
  return {{"\"" + first + "\"", 0x0F},
          {" & ", 0x03},
          {"\"" + second + "\"", 0x0F},
          {" last files selected", 0x03}};
}

TEST_F(MainMenu, FirstStateAfterStartUp) {
  shell::show_main_menu(dd);
  expect_fixed_rows(pc.video);
  EXPECT_EQ(
      row_mismatch(pc.video, 17, 15, {{"R", 0x0F}, {"eport file, create ", 0x0A}, {"NO", 0x0F}}),
      "");
  EXPECT_EQ(row_mismatch(pc.video, 23, 15, {{"Note: \"LOC\" = Location", 0x0F}}), "");
  EXPECT_FALSE(pc.video.cursor_visible());
}

TEST_F(MainMenu, ReportLineReadsYesWhenTheReportIsOn) {
  dd.report_switch = true;
  shell::show_main_menu(dd);
  expect_fixed_rows(pc.video);
  EXPECT_EQ(
      row_mismatch(pc.video, 17, 15, {{"R", 0x0F}, {"eport file, create ", 0x0A}, {"YES", 0x0F}}),
      "");
}

TEST_F(MainMenu, LastFilesLineNamesBothFiles) {
  set_name(dd.searched_file_name, "DD1.REF");
  set_name(dd.scanned_file_name, "DD12345.REF");
  shell::show_main_menu(dd);
  expect_fixed_rows(pc.video);
  EXPECT_EQ(row_mismatch(pc.video, 23, 15, last_files("DD1.REF", "DD12345.REF")), "");
}

TEST_F(MainMenu, AnEmptyNameShowsAsAnEmptyPairOfQuotes) {
  set_name(dd.searched_file_name, "DD1.REF");
  shell::show_main_menu(dd);
  EXPECT_EQ(row_mismatch(pc.video, 23, 15, last_files("DD1.REF", "")), "");
  // Only the first byte is overwritten, with zero; the rest of DD1.REF stays in the field and must
  // not appear. One name set is enough to replace the LOC note.
  set_name(dd.searched_file_name, "");
  set_name(dd.scanned_file_name, "DD2.REF");
  shell::show_main_menu(dd);
  EXPECT_EQ(row_mismatch(pc.video, 23, 15, last_files("", "DD2.REF")), "");
}

TEST_F(MainMenu, IsTheFirstScreenOfTheProgram) {
  // The steps are queued before run(): the check sees the screen at the first wait for a key, then
  // X ends the program with 0.
  script
      .check([](const pc::Video& video) {
        expect_fixed_rows(video);
        EXPECT_EQ(row_mismatch(video, 23, 15, {{"Note: \"LOC\" = Location", 0x0F}}), "");
        EXPECT_FALSE(video.cursor_visible());
      })
      .type("X");
  EXPECT_EQ(run(), 0);
}

}  // namespace
