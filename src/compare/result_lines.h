// The result lines that are printed and counted, and handed to the data area's item hook when
// it has one.
#pragma once

namespace data_area {
struct Driftdet;
}

namespace compare {

// ScannedLocation as an absent location in bright white, counted; nothing in Changed.
void report_absent_location(data_area::Driftdet& dd);

// The scanned line as a result line, by CompareMode and the flags, with its heading when the
// page does not show it yet; counted.
void report_file_line(data_area::Driftdet& dd);

// The result lines a run whose screen nobody reads recorded in CompareRun::page, drawn onto
// the page's fresh screen as they would have been drawn one by one.
void draw_recorded_page(data_area::Driftdet& dd);

}  // namespace compare
