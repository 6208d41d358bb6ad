/*
 * Checks what start_up records in the data area and what the whole program shows when memory is
 * short. The StartUp tests call start_up themselves, since their fixture leaves the data area
 * unstarted. The memory tests instead give the PC a set number of free paragraphs and call run(),
 * which needs that memory for its own data area. The script has to be filled before run(), as it
 * supplies the keys and the checks on the way.
 */
#include <filesystem>

#include "data_area/start_up.h"
#include "support/driftdet_rig.h"
#include "support/screen.h"

namespace {
using test::row_text;

using StartUp = test::ShellTest;

// What the four blocks take with DOS's headers, besides the program's own block.
constexpr std::uint32_t BlocksParagraphs = 0x3000 + 3 * 0x1000 + 4;

TEST_F(StartUp, TakesTheFourBlocksAndRecordsDirectoryAndVideoMode) {
  pc.video.set_video_mode(0x02);
  shell::start_up(dd);
  // Blocks are counted in paragraphs of 16 bytes: 0x3000 of them make 196608 bytes and 0x1000 make
  // 65536.
  EXPECT_EQ(dd.location_table.size(), 196608u);
  EXPECT_EQ(dd.output_block.size(), 65536u);
  EXPECT_EQ(dd.catalogue_block.size(), 65536u);
  EXPECT_EQ(dd.list_block.size(), 65536u);
  EXPECT_EQ(dd.saved_video_mode, 0x02);
  // The expected text is the host path with a drive in front and backslashes: /tmp/x becomes
  // C:\tmp\x.
  std::string expected = "C:" + dir.str();
  for (char& c : expected) c = c == '/' ? '\\' : c;
  EXPECT_EQ(dd.current_dir_text, expected);
}

TEST_F(StartUp, KeepsACurrentDirectoryLongerThanSixtyFourBytes) {
  const auto deep = dir / "a_rather_long_directory_name" / "and_another_long_one_below_it" / "x";
  std::filesystem::create_directories(deep);
  pc::KeyScript keys;
  pc::Pc deep_pc{keys, pc::PcSettings{.current_directory = deep.string()}};
  const auto deep_dd = shell::make_data_area(deep_pc);
  shell::start_up(*deep_dd);
  // The part below dir is 61 characters with its backslashes, so with C: in front dir must add at
  // least 5 to pass 67.
  ASSERT_GT(deep_dd->current_dir_text.size(), 3u + 64u);
  EXPECT_TRUE(deep_dd->current_dir_text.ends_with(
      "\\a_rather_long_directory_name\\and_another_long_one_below_it\\x"));
  EXPECT_TRUE(deep_dd->current_dir_text.starts_with("C:\\"));
}

struct WithMemory : test::ShellTest {
  explicit WithMemory(std::uint32_t free_paragraphs)
      : ShellTest(pc::PcSettings{.free_paragraphs = free_paragraphs}) {}
};

struct JustEnoughMemory : WithMemory {
  JustEnoughMemory() : WithMemory(data_area::program_paragraphs() + BlocksParagraphs) {}
};

// BlocksParagraphs includes a header paragraph for each of the four blocks, so with one paragraph
// less they can't all be taken.
struct OneParagraphShort : WithMemory {
  OneParagraphShort() : WithMemory(data_area::program_paragraphs() + BlocksParagraphs - 1) {}
};

struct LittleMemory : WithMemory {
  LittleMemory() : WithMemory(0x1000) {}
};

struct TooSmallForTheProgram : WithMemory {
  TooSmallForTheProgram() : WithMemory(0x100) {}
};

void expect_memory_message(pc::KeyScript& script) {
  script
      .check([](const pc::Video& video) {
        EXPECT_EQ(row_text(video, 0), "");
        EXPECT_EQ(row_text(video, 1), "NOT ENOUGH MEMORY!  PRESS A KEY");
        // The warning takes columns 0 to 18 with one blank after it, the prompt columns 19 to 31
        // with a blank on either side.
        EXPECT_TRUE(test::all_attribute(video, 1, 0, 19, 0x0C));
        EXPECT_TRUE(test::all_attribute(video, 1, 19, 13, 0x70));
        for (int row = 2; row < pc::ScreenRows; ++row) EXPECT_EQ(row_text(video, row), "");
      })
      .key(pc::keys::Esc);
}

TEST_F(JustEnoughMemory, ShowsTheMenu) {
  script.check([](const pc::Video& video) { EXPECT_EQ(row_text(video, 21).substr(15, 4), "eXit"); })
      .type("x");
  EXPECT_EQ(run(), 0);
}

TEST_F(OneParagraphShort, ShowsOnlyTheMemoryMessageAndEndsWithZero) {
  expect_memory_message(script);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(script.bells(), 1);
  EXPECT_EQ(script.keys_taken(), 1);
}

TEST_F(LittleMemory, ShowsOnlyTheMemoryMessageAndEndsWithZero) {
  expect_memory_message(script);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(script.bells(), 1);
  // Exit clears the screen in light grey and leaves the cursor on row 2.
  for (int row = 0; row < pc::ScreenRows; ++row) EXPECT_EQ(row_text(pc.video, row), "");
  EXPECT_EQ(pc.video.cursor(), (pc::CursorPosition{2, 0}));
}

TEST_F(TooSmallForTheProgram, ShowsTheMemoryMessage) {
  expect_memory_message(script);
  EXPECT_EQ(run(), 0);
}

}  // namespace
