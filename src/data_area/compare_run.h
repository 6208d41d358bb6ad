// The run settings of a comparison and CompareRun, the state of one run. Part of
// CommandState: every menu cycle starts a run afresh with New, LocationsOnly off, empty texts,
// flags off and counters at zero.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data_area/result_page.h"

namespace data_area {

// New is the zero value, so a cleared CommandState compares New; the create-reference
// command runs with it too.
enum class CompareMode : std::uint8_t { New, Missing, Changed };

// How far the SearchedFile has been read: each end it reports moves it on by one state.
enum class SearchedEnd : std::uint8_t {
  Reading = 0,
  LastLoaded = 0x14,  // ended once: its last location is still loaded and compared
  Exhausted = 0x28,   // ended again: every further scanned location is absent
};

inline constexpr std::size_t LocationBytes = 300;
using LocationText = std::array<std::uint8_t, LocationBytes>;  // zero-terminated

// The lines of the loaded location as SearchBuffer holds them: from the line behind its header
// to the next header. Kept only when one piece held them all and the next header, so that
// scanned lines of the very same bytes can be passed over; the file lines go into the table
// only once a scanned line is to be looked up there (deferred).
struct SearchedBlock {
  bool kept = false;
  bool deferred = false;
  std::uint32_t fill = 0;  // FileState::search.fills while the bytes stand there
  std::uint16_t begin = 0;
  std::uint16_t end = 0;
};

// Which file of a run was found with its locations out of the location order.
enum class OutOfOrder : std::uint8_t { None, ScannedFile, SearchedFile };

struct CompareRun {
  CompareMode compare_mode = CompareMode::New;
  bool locations_only = false;  // report locations only

  LocationText scanned_location{};   // of the ScannedFile's latest header
  LocationText searched_location{};  // whose file lines are in the table
  LocationText pending_location{};   // the SearchedFile's next location
  SearchedEnd searched_end = SearchedEnd::Reading;
  bool table_filled = false;
  std::uint32_t table_end = 0;  // where the next line goes
  // Where each line of the table ends in SearchBuffer (just past its LF), in the table's
  // order; of use only while the block is kept.
  std::vector<std::uint16_t> table_line_ends;
  bool table_overflowed = false;  // a location outgrew the memory the table can have

  bool location_matched = false;
  bool advance_and_retry = false;
  bool location_absent = false;
  bool location_shown = false;  // the absent location's line is on the page
  bool old_loc_shown = false;   // its "Old LOC" heading is on the page
  bool name_matched = false;
  std::uint32_t matched_line = 0;  // where the first name match begins
  std::uint16_t lookup_count = 0;  // lookups since the spinner last moved
  bool lookup_missed = false;      // a line was not found since lines were last passed over
  SearchedBlock searched_block{};

  // Set by a caller without a person watching: a file whose locations go backwards ends the
  // run, which would otherwise report nothing for what the merge steps over. The menu's runs
  // keep the merge as it is.
  bool refuse_out_of_order = false;
  OutOfOrder out_of_order = OutOfOrder::None;  // what ended the run

  // Set by a caller that reads no screen: the result lines go into `page` instead of onto the
  // screen, and the report takes them from there. The menu's runs draw every line.
  bool screen_unread = false;
  ResultPage page;
  // Such a run's screen shows the result header and nothing below it (the spinner turns on
  // its first row): the next page's header would draw the very same screen again.
  bool header_fresh = false;
  LocationText disordered_location{};  // the location that came too late
  LocationText disordered_after{};     // the one it came after

  // Counted in full: a run can find more than 65,535 of each.
  std::uint32_t location_count = 0;
  std::uint32_t file_count = 0;
  std::uint32_t changed_count = 0;
};

}  // namespace data_area
