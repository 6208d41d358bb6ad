/*
 * Runs video detection on a VGA, a CGA and a monochrome adapter and checks the segment, retrace
 * wait and status port it settles on. On the latter two, text is then printed to show that it
 * reaches the screen.
 */
#include "console_fixture.h"
#include "support/screen.h"

namespace {
using namespace console::literals;

// The adapter is a template argument because gtest creates a fixture without constructor
// arguments.
template <pc::Adapter A>
struct OnAdapter : test::ConsoleTest {
  OnAdapter() : ConsoleTest(pc::PcSettings{.adapter = A}) {}
};

using OnVga = OnAdapter<pc::Adapter::Vga>;
using OnCga = OnAdapter<pc::Adapter::Cga>;
using OnMda = OnAdapter<pc::Adapter::Mda>;

TEST_F(OnVga, WritesToColourMemoryWithoutRetraceWait) {
  con.detect_video();
  EXPECT_EQ(con.screen_segment(), pc::ColourSegment);
  EXPECT_FALSE(con.snow_wait());
  EXPECT_EQ(con.crt_status_port(), 0);
}

TEST_F(OnCga, WaitsForRetraceAndWritesToColourMemory) {
  con.detect_video();
  EXPECT_EQ(con.screen_segment(), pc::ColourSegment);
  EXPECT_TRUE(con.snow_wait());
  EXPECT_EQ(con.crt_status_port(), 0x3DA);
  con.print_inline("{HOME}{A1E}cga"_text);
  EXPECT_EQ(test::row_text(pc.video, 0), "cga");
}

TEST_F(OnMda, WritesToMonochromeMemory) {
  con.detect_video();
  EXPECT_EQ(con.screen_segment(), pc::MonoSegment);
  EXPECT_FALSE(con.snow_wait());
  EXPECT_EQ(con.crt_status_port(), 0x3BA);
  con.print_inline("{HOME}mono"_text);
  EXPECT_EQ(test::row_text(pc.video, 0), "mono");  // the displayed screen is B000h
  // The first cell of colour memory is still blank, so the text did not land there.
  EXPECT_EQ(pc.video.memory(pc::ColourSegment)[0], ' ');
}

}  // namespace
