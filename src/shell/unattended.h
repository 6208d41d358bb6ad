// DRIFTDET's commands run to their end without a person at the menu: the same commands, screens,
// pages, report and run summary as from the menu, with what the menu would have the user choose
// given here instead. The keys that the screens still wait for come from the Pc's front end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data_area/compare_run.h"
#include "pc/pc.h"

namespace shell {

enum class Ending : std::uint8_t {
  Completed,  // the command reached its last screen
  Failed,     // it showed an error (the virtual DOS's last failure tells which) or was left
  NoMemory,   // start-up could not have its memory blocks
};

struct ComparisonOrder {
  compare::CompareMode mode = compare::CompareMode::New;
  bool locations_only = false;
  // Names the virtual DOS opens (older, newer) and creates (report, at most 119 characters).
  std::string_view older, newer, report;
};

struct ComparisonResult {
  Ending ending = Ending::Failed;
  std::uint32_t location_count = 0;
  std::uint32_t file_count = 0;
  std::uint32_t changed_count = 0;
  // Failed: a file whose locations go backwards (the OLDer or the NEWer), the location that
  // came too late and the one it came after.
  enum class Disordered : std::uint8_t { None, Older, Newer } disordered = Disordered::None;
  std::string disordered_location, disordered_after;
};

// What R with the report name, then N, M or D with its option do, with the OLDer and the NEWer
// file named instead of picked: one run with the report on, and its run summary. A file whose
// locations go backwards ends the run.
ComparisonResult compare_unattended(pc::Pc& pc, const ComparisonOrder& order);

struct CreateResult {
  Ending ending = Ending::Failed;
  bool listing_deleted = false;
  bool not_a_listing = false;  // failed: DIR_FILS.LST was kept, being no listing
  std::uint16_t number = 0;    // of the reference made
};

// C with the dialog's number set to `number` first: the front end gives the keys (B, Enter,
// Y when the overwrite question is to be answered, then a key for " DONE "). With
// `take_next_free`, a new name that another create takes meanwhile moves it on to the next
// number.
CreateResult create_unattended(pc::Pc& pc, std::uint16_t number, bool take_next_free = false);

}  // namespace shell
