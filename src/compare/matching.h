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

// Once the locations are the Same: the ScannedFile's lines from ListPos on that are the very
// bytes of the loaded location's lines from its start, in whole lines (all of them, where
// nothing changed). Each of them would be found in the table or be no file line, so none can
// give a result line: they are passed over, their lookups counted (and the spinner moved) as
// if each had been made. Where the location differs behind them, its deferred lines go into
// the table now (uses LineBuffer), and the table tells how many file lines were passed.
void pass_identical_lines(data_area::Driftdet& dd);

// Right after a scanned line was found in the table: the ScannedFile's next lines that are the
// very bytes of the loaded location's lines behind the one found, passed over in the same way.
// A location where a line or two changed is compared line by line only around them.
void pass_lines_behind_found(data_area::Driftdet& dd);

}  // namespace compare
