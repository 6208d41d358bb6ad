// Whole comparison runs over small snapshot pairs: every printed row, text and colour, and
// the counters the run leaves for its summary.
#include <gtest/gtest.h>

#include "compare_rig.h"

namespace {

using test::entry;
using test::header;
using test::lines;
using Runs = std::vector<test::Run>;

constexpr std::uint8_t White = 0x0F, Yellow = 0x0E, Cyan = 0x03, Magenta = 0x0D, Grey = 0x07;

using CompareRun = test::CompareRig;

TEST_F(CompareRun, Smoke) {
  write(lines({header("C:\\"), entry("COMMAND", "COM", "54,645"), header("C:\\DOS"),
               entry("EDIT", "COM", "413")}),
        lines({header("C:\\"), entry("COMMAND", "COM", "54,645"), entry("NEW", "TXT", "1"),
               header("C:\\DOS"), entry("EDIT", "COM", "999"), header("C:\\NEWDIR"),
               entry("README", "TXT", "1,234")}));
  pick_both("2");
  EXPECT_TRUE(run(compare::compare_new));
  for (int r = 0; r < 8; ++r) std::printf("%d: %s\n", r, row_text(r).c_str());
}

}  // namespace
