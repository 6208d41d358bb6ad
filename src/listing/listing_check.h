// Whether a file is a listing at all: a directory listing or a reference file has a location
// heading near its start. A UTF-16 file, one with CR-only line ends, a README or random bytes
// has none, and turning it into a reference (and deleting it) or comparing it would lose a
// snapshot or report nonsense.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace listing {

// How much of the start of a file is looked at.
inline constexpr std::size_t ListingCheckBytes = 64 * 1024;

enum class ListingVerdict : std::uint8_t {
  Listing,
  Empty,              // no bytes at all
  NoLocationHeading,  // no location heading in its first ListingCheckBytes
  Unreadable,         // the start could not be read (ListingCheck::error tells why)
};

// A location heading for this check: a line that begins "Directory of ", a drive letter, ':'
// and '\'. `line` is the line's text, without its LF.
bool is_location_heading(std::span<const std::uint8_t> line);

// Over the first bytes of a file (at most ListingCheckBytes are looked at): a listing has a
// line ended by LF that is a location heading. `start` is empty only for an empty file.
ListingVerdict check_listing_start(std::span<const std::uint8_t> start);

struct ListingCheck {
  ListingVerdict verdict = ListingVerdict::Listing;
  int error = 0;  // the errno of a failed read
  bool is_listing() const { return verdict == ListingVerdict::Listing; }
};

// The same for an open host file, read from its start without moving its file position.
ListingCheck check_listing(int fd);

// Why a file is not a listing, in words for a one-line message ("empty", ...).
std::string_view describe(ListingVerdict verdict);

}  // namespace listing
