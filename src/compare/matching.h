// How the ScannedFile's current location stands against the SearchedFile's, and whether a
// scanned file line is in the LocationTable.
#pragma once

#include "compare/location_order.h"

namespace data_area {
struct Driftdet;
}

namespace compare {

// ScannedLocation against SearchedLocation: Same turns LocationMatched on, SearchedFirst
// turns AdvanceAndRetry on. Once the SearchedFile is exhausted every location is absent.
LocationStanding compare_locations(data_area::Driftdet& dd);

// Looks the scanned line up in the table; true when the whole line is there. Leaves
// NameMatched and MatchedLine. Every 200th lookup of a run moves the spinner on.
bool look_up_file(data_area::Driftdet& dd);

}  // namespace compare
