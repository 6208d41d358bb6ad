/*
 * Checks the heading drawn above the compare results for each mode, with and without
 * locations_only. Every table entry gets a rig of its own, whose screen is dirtied before
 * show_result_header runs; text, colours and cursor are then read back against the entry.
 */
#include "data_area/result_header.h"

#include <gtest/gtest.h>

#include "support/driftdet_rig.h"
#include "support/screen.h"

namespace {

using data_area::CompareMode;
using namespace console::literals;

struct Header {
  CompareMode mode;
  bool locations_only;
  std::string row0;
  // Cells of row 0 and their attribute: where each coloured part begins.
  std::vector<std::pair<int, std::uint8_t>> colours;
};

// The legend starts at column 14, behind the 12 cells of "Standby....." and two blanks. Yellow
// begins one blank before its words: "New Files" starts at column 38, but cell 37 is already 0x0E.
// In Changed mode locations_only makes no difference.
const Header Headers[] = {
    {CompareMode::New,
     false,
     "Standby.....  New Locations in White  New Files in Yellow",
     {{0, 0x03}, {11, 0x03}, {14, 0x0F}, {37, 0x0E}}},
    {CompareMode::New, true, "Standby.....  New Locations in White", {{0, 0x03}, {14, 0x0F}}},
    {CompareMode::Missing,
     false,
     "Standby.....  Missing Locations in White  Missing Files in Yellow",
     {{0, 0x03}, {14, 0x0F}, {41, 0x0E}}},
    {CompareMode::Missing,
     true,
     "Standby.....  Missing Locations in White",
     {{0, 0x03}, {14, 0x0F}}},
    {CompareMode::Changed,
     false,
     "Standby.....  Changed files in Magenta (time, date, or length mis-match)",
     {{0, 0x03}, {14, 0x0D}}},
    {CompareMode::Changed,
     true,
     "Standby.....  Changed files in Magenta (time, date, or length mis-match)",
     {{0, 0x03}, {14, 0x0D}}},
};

TEST(ResultHeader, EachModeShowsItsLegendAndLeavesTheCursorAtRow2) {
  for (const Header& h : Headers) {
    test::DriftdetRig rig;
    // Text left on row 10 makes the check for empty rows below prove that the old screen was
    // cleared.
    rig.dd.console.set_cursor(10, 10);
    rig.dd.console.print_inline("{A07}leftover"_text);
    rig.dd.command.run.compare_mode = h.mode;
    rig.dd.command.run.locations_only = h.locations_only;
    data_area::show_result_header(rig.dd);
    const pc::Video& video = rig.pc.video;
    EXPECT_EQ(test::row_text(video, 0), h.row0);
    for (const auto& [column, attribute] : h.colours) {
      EXPECT_EQ(test::attribute_at(video, 0, column), attribute) << h.row0 << " @" << column;
    }
    for (int row = 1; row < 25; ++row) EXPECT_EQ(test::row_text(video, row), "") << row;
    EXPECT_EQ(rig.dd.console.screen_cursor().row, data_area::FirstResultRow);
    EXPECT_EQ(rig.dd.console.screen_cursor().column, 0);
  }
}

}  // namespace
