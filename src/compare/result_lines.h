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

}  // namespace compare
