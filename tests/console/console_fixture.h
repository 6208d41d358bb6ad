// A console on a virtual PC driven by a key script, with its links to the data area.
#pragma once

#include <gtest/gtest.h>

#include "console/console.h"
#include "pc/key_script.h"
#include "pc/pc.h"

namespace test {

struct ConsoleTest : ::testing::Test {
  explicit ConsoleTest(pc::PcSettings settings = {}) : pc{script, std::move(settings)} {}

  pc::KeyScript script;
  pc::Pc pc;
  bool summary_pending = false;
  console::LineEdit line_edit;
  console::DigitText digit_text;
  console::Console con{pc, {summary_pending, line_edit, digit_text}};

  pc::CursorPosition hardware_cursor() const { return pc.video.cursor(); }
  std::pair<int, int> screen_cursor() const {
    return {con.screen_cursor().row, con.screen_cursor().column};
  }
};

inline constexpr pc::CursorPosition Parked{pc::ParkedRow, 0};

}  // namespace test
