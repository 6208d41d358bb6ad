/*
 * Picks one of five constant titles by mode and locations_only and returns a view of its bytes,
 * without copying.
 */
#include "report/report_title.h"

#include <string_view>

namespace report {
namespace {

// The view stays valid after the call because the titles are string literals; their terminating
// zero is not counted.
std::span<const std::uint8_t> bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

constexpr std::string_view MissingTitle = "Missing Locations (and their Files) and Files\r\n\r\n";
constexpr std::string_view MissingOnlyTitle = "Missing Locations Only\r\n\r\n";
constexpr std::string_view ChangedTitle = "Changed Files\r\n\r\n";
constexpr std::string_view NewTitle = "\"New\" Locations (unless \"Old LOC\") & Files\r\n\r\n";
constexpr std::string_view NewOnlyTitle = "\"New\" Locations Only\r\n\r\n";

}  // namespace

std::span<const std::uint8_t> report_title(data_area::CompareMode mode, bool locations_only) {
  switch (mode) {
    case data_area::CompareMode::Missing:
      return bytes(locations_only ? MissingOnlyTitle : MissingTitle);
    // locations_only makes no difference to this title.
    case data_area::CompareMode::Changed:
      return bytes(ChangedTitle);
    // Leaves the switch for the final return, so every path yields a title.
    case data_area::CompareMode::New:
      break;
  }
  return bytes(locations_only ? NewOnlyTitle : NewTitle);
}

}  // namespace report
