// The listing DIR_FILS.LST itself: its name, its date and time stamp, its deletion.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace data_area {
struct Driftdet;
}

namespace listing {

// Keeps the date and time of the list channel's open file in ListingStamp. A failure is not
// looked at: the stamp is passed on as it stands.
void get_listing_stamp(data_area::Driftdet& dd);

// Gives the open OutputFile the date and time in ListingStamp; the outcome is not looked at.
// Nothing is set when no stamp was got.
void set_output_stamp(data_area::Driftdet& dd);

// Deletes DIR_FILS.LST of the current directory if it is still the file the list channel
// opened, with the size it had then; true when it is gone.
bool delete_listing(data_area::Driftdet& dd);

// A zero-terminated name (or the whole span when it has no zero) as DOS takes it.
std::string_view dos_name(std::span<const std::uint8_t> name);

}  // namespace listing
