// The three comparison commands of the main menu and the run they share.
//
// New (N) reports what the newer snapshot has and the older lacks, Missing (M) what the
// older has and the newer lacks, Changed (D) files in the same location in both with another
// size, date or time. Each shows its option screen, lets the user pick the OLDer and then the
// NEWer file, opens both and runs one merge over them. Every way out, the normal end of a
// run included, is return_to_menu.
#pragma once

#include <span>

#include "pc/dos.h"

namespace data_area {
struct Driftdet;
}

namespace compare {

[[noreturn]] void compare_new(data_area::Driftdet& dd);
[[noreturn]] void compare_missing(data_area::Driftdet& dd);
[[noreturn]] void compare_changed(data_area::Driftdet& dd);

// Once CompareMode and LocationsOnly are set: the two picks, opening, the merge loop.
[[noreturn]] void run_comparison(data_area::Driftdet& dd);

// The name fields that the OLDer and the NEWer pick go into: SearchedFileName and
// ScannedFileName, the other way round in a Missing run, which walks the OLDer file.
std::span<std::uint8_t> older_name_field(data_area::Driftdet& dd);
std::span<std::uint8_t> newer_name_field(data_area::Driftdet& dd);

// The run once both names stand in their fields: opening, the first pieces, the merge loop,
// and return_to_menu with SummaryPending on.
[[noreturn]] void compare_named_files(data_area::Driftdet& dd);

// Opens the named file of the current directory for reading; on failure shows the error
// and does not return.
pc::Handle open_selected_file(data_area::Driftdet& dd, std::span<const std::uint8_t> name);

}  // namespace compare
