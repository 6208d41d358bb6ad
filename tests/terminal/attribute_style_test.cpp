// PC attributes as terminal colours at 16, 8 and no colours; colour pairs handed out.
#include <gtest/gtest.h>

#include <set>

#include "terminal/attribute_style.h"
#include "terminal/colour_pairs.h"

namespace {

using terminal::CellStyle;
using terminal::ColourDepth;
using terminal::style_for;

TEST(AttributeStyleTest, PcColoursBecomeTerminalColours) {
  // PC order blue-green-red against the terminal's red-green-blue.
  const short expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Each expected value is its index with bits 0 and 2 exchanged: 1 becomes 4 and 3 becomes 6,
  // while 2 and 5 stay.
  for (int colour = 0; colour < 8; ++colour) {
    const auto plain = static_cast<std::uint8_t>(colour);
    const auto bright = static_cast<std::uint8_t>(colour | 0x08);
    const auto background = static_cast<std::uint8_t>(colour << 4);
    EXPECT_EQ(style_for(plain, ColourDepth::Sixteen).foreground, expected[colour]);
    // With sixteen colours the bright bit adds 8 to the number; with eight the number stays as it
    // is.
    EXPECT_EQ(style_for(bright, ColourDepth::Sixteen).foreground, expected[colour] + 8);
    EXPECT_EQ(style_for(background, ColourDepth::Sixteen).background, expected[colour]);
    EXPECT_EQ(style_for(bright, ColourDepth::Eight).foreground, expected[colour]);
    EXPECT_EQ(style_for(background, ColourDepth::Eight).background, expected[colour]);
  }
}

TEST(AttributeStyleTest, BrightBlinkAndDepths) {
  struct Case {
    std::uint8_t attribute;
    ColourDepth depth;
    CellStyle style;
  };
  // The low four bits are the foreground, the next three the background, and bit 7 is blink. In
  // 1Eh the foreground Eh is 6 plus the bright bit: 6 maps to 3, so it is 11 at sixteen colours,
  // and 3 with bold at eight. Background 1 maps to 4. Without colours both numbers are -1, and 70h
  // is told apart by reverse video.
  for (const auto& c : {
           Case{0x1E, ColourDepth::Sixteen, {11, 4, false, false, false}},
           Case{0x1E, ColourDepth::Eight, {3, 4, true, false, false}},
           Case{0x07, ColourDepth::Eight, {7, 0, false, false, false}},
           Case{0x4F, ColourDepth::Sixteen, {15, 1, false, false, false}},
           Case{0x9E, ColourDepth::Sixteen, {11, 4, false, true, false}},
           Case{0xF0, ColourDepth::Eight, {0, 7, false, true, false}},
           Case{0x70, ColourDepth::None, {-1, -1, false, false, true}},
           Case{0x0F, ColourDepth::None, {-1, -1, true, false, false}},
           Case{0x87, ColourDepth::None, {-1, -1, false, true, false}},
       }) {
    EXPECT_EQ(style_for(c.attribute, c.depth), c.style) << std::hex << int(c.attribute);
  }
  // A terminal with more than 16 colours is used like one with 16.
  EXPECT_EQ(terminal::depth_for_colours(256), ColourDepth::Sixteen);
  EXPECT_EQ(terminal::depth_for_colours(16), ColourDepth::Sixteen);
  EXPECT_EQ(terminal::depth_for_colours(8), ColourDepth::Eight);
  EXPECT_EQ(terminal::depth_for_colours(2), ColourDepth::None);
}

TEST(AttributeStyleTest, CombinationsCoverEveryAttributeWithoutOverlap) {
  for (const auto depth : {ColourDepth::Sixteen, ColourDepth::Eight}) {
    std::set<int> seen;
    // Stops before 80h because bit 7 is blink and does not change the colours.
    for (int attribute = 0; attribute < 0x80; ++attribute) {
      const int combination = terminal::colour_combination(
          style_for(static_cast<std::uint8_t>(attribute), depth), depth);
      ASSERT_GE(combination, 0);
      ASSERT_LT(combination, terminal::colour_combinations(depth));
      seen.insert(combination);
    }
    // All numbers lie in the range, so a set as large as the range means that none is left unused.
    // At eight colours 06h and 0Eh share a number, as they differ only in bold.
    EXPECT_EQ(static_cast<int>(seen.size()), terminal::colour_combinations(depth));
  }
}

TEST(AttributeStyleTest, SgrSequences) {
  // The leading 0 clears earlier attributes. Then 93 is the bright foreground 3 (90 + 3) and 44
  // the background 4 (40 + 4); at eight colours, bold (1) and 33 replace the 93.
  EXPECT_EQ(terminal::sgr_for(0x1E, ColourDepth::Sixteen), "\x1b[0;93;44m");
  EXPECT_EQ(terminal::sgr_for(0x1E, ColourDepth::Eight), "\x1b[0;1;33;44m");
  EXPECT_EQ(terminal::sgr_for(0x87, ColourDepth::Sixteen), "\x1b[0;5;37;40m");
  EXPECT_EQ(terminal::sgr_for(0x70, ColourDepth::None), "\x1b[0;7m");
}

TEST(ColourPairsTest, EightColourTerminalReusesPairsOffTheScreen) {
  // 64 combinations, 64 pairs of which pair 0 is fixed: one combination too many.
  terminal::ColourPairs pairs(64, 64);
  std::set<int> on_screen;
  std::vector<std::pair<short, int>> defined;
  // The two callbacks stand in for the terminal: shown says whether a combination is still visible
  // and its pair therefore taken, and define records each pair that is set up.
  const auto shown = [&](int combination) { return on_screen.count(combination) > 0; };
  const auto define = [&](short pair, int combination) { defined.emplace_back(pair, combination); };
  std::set<short> used;
  // Combinations 0 to 62 use up pairs 1 to 63. Each goes on the screen at once, so no pair may be
  // handed out twice.
  for (int combination = 0; combination < 63; ++combination) {
    const short pair = pairs.pair_for(combination, shown, define);
    EXPECT_GE(pair, 1);
    used.insert(pair);
    on_screen.insert(combination);
  }
  EXPECT_EQ(used.size(), 63u);
  EXPECT_EQ(defined.size(), 63u);
  EXPECT_EQ(pairs.pair_for(10, shown, define), pairs.pair_for(10, shown, define));
  EXPECT_EQ(defined.size(), 63u);  // known combinations are not defined again

  // Every pair on the screen: the default pair, nothing redefined.
  EXPECT_EQ(pairs.pair_for(63, shown, define), 0);
  // Combination 20 leaves the screen: its pair goes to 63, which is then kept.
  const short pair_of_20 = pairs.pair_for(20, shown, define);
  // The pair was looked up while 20 still had it, which defines nothing new.
  on_screen.erase(20);
  EXPECT_EQ(pairs.pair_for(63, shown, define), pair_of_20);
  EXPECT_EQ(defined.back(), (std::pair<short, int>{pair_of_20, 63}));
  // Without this the pair of 63 would count as free, and 20 could take it back below.
  on_screen.insert(63);
  EXPECT_EQ(pairs.pair_for(63, shown, define), pair_of_20);
  // 20 comes back and needs a pair again.
  EXPECT_EQ(pairs.pair_for(20, shown, define), 0);
  // Numbers outside 0 to 63 are no combinations and get the default pair.
  EXPECT_EQ(pairs.pair_for(-1, shown, define), 0);
  EXPECT_EQ(pairs.pair_for(64, shown, define), 0);
}

}  // namespace
