// create_reference, the command behind C: turns DIR_FILS.LST into a reference file DDx.REF
// holding only its location headers and file entries in reference form, with the listing's
// date and time; the listing is deleted once the new file is safely on the disk, and only
// while DIR_FILS.LST is still the file that was copied.
#pragma once

#include <cstdint>

#include "pc/dos.h"

namespace data_area {
struct Driftdet;
}

namespace listing {

// Ends through return_to_menu: after " DONE ", at Esc, or on an error.
[[noreturn]] void create_reference(data_area::Driftdet& dd);

// What Begin does with the dialog's number set to `number`, without the screens that ask (an
// existing DDx.REF is replaced only with Replacing::Allowed): returns once the reference is
// on the disk, with CreateState telling the outcome and ReferenceNumber the number made. An
// error shows its message as from the menu and does not return.
void make_reference(data_area::Driftdet& dd, std::uint16_t number, pc::Replacing replacing);

}  // namespace listing
