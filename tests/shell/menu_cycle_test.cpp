#include <cstdio>
#include <string>

#include "data_area/file_state.h"
#include "data_area/return_to_menu.h"
#include "shell/menu_cycle.h"
#include "support/driftdet_rig.h"
#include "support/screen.h"

namespace {
using test::row_text;
namespace keys = pc::keys;

using MenuCycle = test::ShellTest;

constexpr int ExitRow = 21;

TEST_F(MenuCycle, XAndLowerCaseXEndTheProgramWithZero) {
  for (const char letter : {'X', 'x'}) {
    pc::KeyScript keys;
    pc::Pc machine{keys, pc::PcSettings{.current_directory = dir.str()}};
    keys.type(std::string(1, letter));
    EXPECT_EQ(shell::run_driftdet(machine), 0) << letter;
    // The screen is cleared in light grey and the cursor stands visible on row 2.
    for (int row = 0; row < pc::ScreenRows; ++row) {
      EXPECT_EQ(row_text(machine.video, row), "") << letter;
      EXPECT_TRUE(test::all_attribute(machine.video, row, 0, 80, 0x07)) << letter;
    }
    EXPECT_EQ(machine.video.cursor(), (pc::CursorPosition{2, 0})) << letter;
  }
}

TEST_F(MenuCycle, KeysThatAreNoCommandDoNotRedrawTheMenu) {
  // A mark put on the screen survives every key that is no command.
  script.check([this](const pc::Video&) { pc.video.poke(pc::ColourSegment, 0, '*'); })
      .type("Q")
      .keys({keys::Esc, keys::function(1), keys::Up, keys::Enter, *keys::keypad('5')})
      .type("1 ")
      .check([](const pc::Video& video) {
        EXPECT_EQ(test::char_at(video, 0, 0), '*');
        EXPECT_EQ(row_text(video, ExitRow).substr(15), "eXit  V1.8009");
        EXPECT_FALSE(video.cursor_visible());
        EXPECT_EQ(row_text(video, 24), "");
      })
      .type("X");
  EXPECT_EQ(run(), 0);
}

TEST_F(MenuCycle, ACommandIsFollowedByAFreshMenu) {
  script.check([this](const pc::Video&) { pc.video.poke(pc::ColourSegment, 0, '*'); })
      .type("v")
      .key(keys::Esc)
      .key(keys::Esc)
      .check([](const pc::Video& video) {
        EXPECT_EQ(test::char_at(video, 0, 0), ' ');
        EXPECT_EQ(row_text(video, ExitRow).substr(15), "eXit  V1.8009");
      })
      .type("X");
  EXPECT_EQ(run(), 0);
}

TEST_F(MenuCycle, ReturnToMenuFromInsideACommandResumesAtTheMenu) {
  // The first page of the message viewer gives up as an error path of a command would.
  script.type("V")
      .check([](const pc::Video& video) {
        EXPECT_EQ(row_text(video, 1), " ATTENTION WINDOWS USERS:");
        data_area::return_to_menu();
      })
      .check([](const pc::Video& video) {
        EXPECT_EQ(row_text(video, ExitRow).substr(15), "eXit  V1.8009");
      })
      .type("X");
  EXPECT_EQ(run(), 0);
}

TEST_F(MenuCycle, EachTurnClosesOpenFilesAndClearsThePerCommandState) {
  dir.write("DD1.REF", "a\r\n");
  dir.write("DD2.REF", "b\r\n");
  dir.write("OUT.TXT", "");
  shell::start_up(dd);
  dd.pc.video.set_video_mode(0x02);
  auto scanned = pc.dos.open("DD1.REF");
  auto searched = pc.dos.open("DD2.REF");
  auto output = pc.dos.create("OUT.TXT");
  ASSERT_TRUE(scanned && searched && output);
  dd.files.list.handle = scanned.value;
  dd.files.list.open = true;
  dd.files.search.handle = searched.value;
  dd.files.search.open = true;
  dd.files.output_handle = output.value;
  dd.files.output_open = true;
  dd.files.output_fill = 7;
  dd.command.line_edit = {true, 5};
  dd.report_switch = true;  // (the run summary, shown when one is pending, has its own tests)
  // A large location took extended memory.
  ASSERT_TRUE(dd.location_table.make_room(3 * location_table::LocationTableBytes));
  const std::uint32_t extended_free = pc.extended_memory.free_kib();

  script
      .check([this, extended_free](const pc::Video& video) {
        // The mode set of the turn blanks the screen in the start-up mode, then the menu.
        EXPECT_EQ(pc.video.video_mode(), dd.saved_video_mode);
        EXPECT_EQ(row_text(video, 17).substr(15), "Report file, create YES");
        EXPECT_FALSE(dd.files.list.open || dd.files.search.open || dd.files.output_open);
        EXPECT_EQ(dd.files.output_fill, 0);
        EXPECT_FALSE(dd.command.line_edit.active);
        EXPECT_EQ(dd.command.line_edit.length, 0);
        EXPECT_TRUE(dd.report_switch);
        // The memory of the large location is given back.
        EXPECT_EQ(dd.location_table.size(), location_table::LocationTableBytes);
        EXPECT_GT(pc.extended_memory.free_kib(), extended_free);
        EXPECT_EQ(pc.extended_memory.free_kib(), pc::PcSettings{}.extended_kib);
      })
      .type("X");
  EXPECT_THROW(shell::menu_cycle(dd), pc::ProgramExit);
  for (const pc::Handle handle : {scanned.value, searched.value, output.value}) {
    EXPECT_EQ(pc.dos.close(handle).error, pc::dos_error::InvalidHandle);
  }
}

// A reference file of `locations` locations of six files each, far more than the first
// reads of the two channels take in; `added` puts one more file into the first location.
std::string reference_file(int locations, bool added) {
  std::string text;
  char line[64];
  for (int l = 0; l < locations; ++l) {
    std::snprintf(line, sizeof line, "Directory of C:\\L%04d\r\n", l);
    text += line;
    for (int f = 0; f < 6 + (added && l == 0 ? 1 : 0); ++f) {
      std::snprintf(line, sizeof line, "F%03d     TXT          1,024 01-02-99  3:04p\r\n", f);
      text += line;
    }
  }
  return text;
}

TEST_F(MenuCycle, ARunThatFailedHalfWayLeavesNoSummaryAndNothingBehind) {
  dir.write("DD1.REF", reference_file(300, false));
  dir.write("DD2.REF", reference_file(300, true));
  ASSERT_GT(dir.read("DD2.REF").size(), 65000u);
  // Both buffers are filled; a read during the merge fails, after the added file was counted.
  pc.dos.faults().fail(pc::DosCall::Read, 3);
  // Twenty failed runs: one file left open by each would use up DOS's handles.
  for (int failed = 0; failed < 20; ++failed) {
    script.type("N2").key(keys::Enter).keys({keys::Down, keys::Enter});
    script.check([](const pc::Video& video) {
      EXPECT_NE(pc::screen_dump(video).find("Error reading file,  PRESS A KEY"), std::string::npos)
          << pc::screen_dump(video);
    });
    script.key(keys::Space).check([this, failed](const pc::Video& video) {
      // Straight back to the menu: no run summary.
      EXPECT_EQ(row_text(video, ExitRow).substr(15), "eXit  V1.8009");
      if (failed < 19) pc.dos.faults().fail(pc::DosCall::Read, 3);
    });
  }
  // A run to its end counts from zero.
  script.type("N2").key(keys::Enter).keys({keys::Down, keys::Enter});
  script.check([](const pc::Video& video) {
    EXPECT_NE(pc::screen_dump(video).find("Press space bar for report"), std::string::npos)
        << pc::screen_dump(video);
  });
  script.key(keys::Space).check([](const pc::Video& video) {
    EXPECT_EQ(row_text(video, 2), " 0 New Location/s");
    EXPECT_EQ(row_text(video, 4), " 1 New (New Additions) File/s");
  });
  script.key(keys::Space).type("X");
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(script.empty());
}

}  // namespace
