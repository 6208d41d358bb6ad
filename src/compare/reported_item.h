// One item a comparison reports, as the run hands it on: what the screen and the report show
// as a result line, as data for whoever is not reading the screen.
#pragma once

#include <cstdint>
#include <span>

namespace compare {

enum class Change : std::uint8_t { New, Missing, Changed };
enum class ItemType : std::uint8_t { Location, File };

// The spans point into the run's buffers: valid during the hook's call only.
struct ReportedItem {
  Change change = Change::New;
  ItemType type = ItemType::Location;
  std::span<const std::uint8_t> location;  // the location as listed (text after "Directory of ", no
                                           // line end), e.g. C:\srv\My Documents
  std::span<const std::uint8_t>
      older;  // the older file's line as held (compacted), without its end byte; empty where none
  std::span<const std::uint8_t> newer;  // the newer file's line likewise; empty where none
  std::int64_t size_difference = 0;     // changed files: newer size minus older size
};

}  // namespace compare
