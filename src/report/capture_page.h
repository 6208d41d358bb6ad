// capture_page: one result page into the report file.
#pragma once

#include <cstdint>

namespace data_area {
struct Driftdet;
}

namespace report {

// OutputBlock is written out once it holds this much after a page; a page adds at most
// PageCaptureMax bytes, so the 64 KiB block always has room for the next one.
inline constexpr std::uint16_t ReportFlushAt = 60000;

// Creates the report at ReportPath with its title on the run's first capture, then appends
// the result lines of screen rows 2 to 24 as report lines; the screen is not changed. A page
// that was recorded (CompareRun::screen_unread) goes in from its lines' cells, the same bytes;
// only when they do not tell them is the page drawn (Hooks::draw_page) and captured. Does not
// return when the report cannot be created or written.
void capture_page(data_area::Driftdet& dd);

}  // namespace report
