// DRIFTDET's commands run to their end without a person at the menu: the same subsystems,
// pages, report and counters as from the menu, with what the menu would have the user choose
// given here instead. Nothing waits for a key: where the program would, it has stopped on an
// error, and the outcome says which.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data_area/compare_run.h"
#include "pc/pc.h"

namespace compare {
struct ReportedItem;
}

namespace commands {

enum class Ending : std::uint8_t {
  Completed,      // the command ran to its end
  Failed,         // it stopped on an error: the virtual DOS's last failure tells which
  TableOverflow,  // a location of the OLDer file outgrew the memory the table can have
  NotAListing,    // DIR_FILS.LST has no location heading near its start: kept, nothing made
  OutOfOrder,     // a file's locations go backwards, which the merge cannot step over
  NoMemory,       // start-up could not have its memory blocks
};

using ItemHook = std::function<void(const compare::ReportedItem& item)>;

struct ComparisonOrder {
  data_area::CompareMode mode = data_area::CompareMode::New;
  bool locations_only = false;
  // Names the virtual DOS opens (older, newer) and creates (report, at most 119 characters;
  // empty: no report).
  std::string_view older, newer, report;
  // Result lines drawn on the screen and the report captured from it, as the menu does it.
  // Otherwise they are drawn only where the report's capture needs the screen: the same bytes.
  bool drawn = false;
};

struct Counts {
  std::uint32_t locations = 0;
  std::uint32_t files = 0;
  std::uint32_t changed = 0;
  bool any() const { return locations > 0 || files > 0 || changed > 0; }
};

// The file whose locations go backwards, the location that came too late and the one it came
// after.
struct Disorder {
  bool in_older = false;
  std::string location, after;
};

struct ComparisonResult {
  Ending ending = Ending::Failed;
  Counts counts;
  Disorder disorder;  // with Ending::OutOfOrder
};

// One comparison of the named files, as N, M or D with R before it write: the report, when
// one is named, holds the bytes the menu's report holds. Each reported item goes to `items`
// (when given) as the run reports it. A file whose locations go backwards ends the run.
ComparisonResult compare_unattended(pc::Pc& pc, const ComparisonOrder& order,
                                    const ItemHook& items = {});

struct CreateResult {
  Ending ending = Ending::Failed;
  bool listing_deleted = false;
  std::uint16_t number = 0;  // of the reference made
};

// C's Begin with the number `number`: DDx.REF made from DIR_FILS.LST, an existing one
// replaced only when `replace`. With `take_next_free`, a new name that another create takes
// meanwhile moves it on to the next number.
CreateResult create_unattended(pc::Pc& pc, std::uint16_t number, bool replace, bool take_next_free);

}  // namespace commands
