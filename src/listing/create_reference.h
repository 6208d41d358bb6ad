// create_reference, the command behind C: turns DIR_FILS.LST into a reference file DDx.REF
// holding only its location headers and file entries in reference form, with the listing's
// date and time; the listing is deleted once the new file is safely on the disk, and only
// while DIR_FILS.LST is still the file that was copied.
#pragma once

namespace data_area {
struct Driftdet;
}

namespace listing {

// Ends through return_to_menu: after " DONE ", at Esc, or on an error.
[[noreturn]] void create_reference(data_area::Driftdet& dd);

}  // namespace listing
