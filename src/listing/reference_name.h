// The name dialog of the create-reference command: Up and Down change the number x of
// DDx.REF, Enter takes it (asking first when the file exists), Esc leaves the command.
#pragma once

#include <cstdint>

#include "pc/dos.h"

namespace data_area {
struct Driftdet;
}

namespace listing {

inline constexpr std::uint16_t HighestReferenceNumber = 65535;

// Sets ReferenceNumber and its digit text, as Up and Down in the dialog do.
void set_reference_number(data_area::Driftdet& dd, std::uint16_t number);

// What Enter in the dialog does, without the dialog: the number set as by
// set_reference_number, DDx.REF built from it into SearchedFileName, and the reference output
// created under it (an existing file replaced only with Replacing::Allowed).
void create_numbered_reference(data_area::Driftdet& dd, std::uint16_t number,
                               pc::Replacing replacing);

// Returns once the OutputFile exists under the chosen name, with OutputFill at 0. The name
// stays in SearchedFileName, the number in ReferenceNumber and its digit text.
void choose_reference_name(data_area::Driftdet& dd);

}  // namespace listing
