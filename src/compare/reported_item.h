// One reported item of a comparison, as the run finds it: what a caller's hook receives.
#pragma once

#include <cstdint>
#include <span>

namespace compare {

enum class Change : std::uint8_t { New, Missing, Changed };
enum class ItemType : std::uint8_t { Location, File };

struct ReportedItem {
  Change change;
  ItemType type;
  std::span<const std::uint8_t> location;  // as listed, e.g. C:\srv\My Documents
  std::span<const std::uint8_t> older;     // older file line as held (compacted), no end byte
  std::span<const std::uint8_t> newer;     // newer file line likewise; empty where none
  std::int64_t size_difference;            // changed files: newer minus older
};

}  // namespace compare
