// How the ScannedFile's current location stands against the SearchedFile's, whether a
// scanned file line is in the LocationTable, and the result lines that are printed and
// counted.
#pragma once

#include "compare/location_order.h"

namespace shell {
struct Driftdet;
}

namespace compare {

// ScannedLocation against SearchedLocation: Same turns LocationMatched on, SearchedFirst
// turns AdvanceAndRetry on. Once the SearchedFile is exhausted every location is absent.
LocationStanding compare_locations(shell::Driftdet& dd);

// Looks the scanned line up in the table; true when the whole line is there. Leaves
// NameMatched and MatchedLine. Every 200th lookup of a run moves the spinner on.
bool look_up_file(shell::Driftdet& dd);

// ScannedLocation as an absent location in bright white, counted; nothing in Changed.
void report_absent_location(shell::Driftdet& dd);

// The scanned line as a result line, by CompareMode and the flags, with its heading when the
// page does not show it yet; counted.
void report_file_line(shell::Driftdet& dd);

}  // namespace compare
