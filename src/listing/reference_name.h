// The name dialog of the create-reference command: Up and Down change the number x of
// DDx.REF, Enter takes it (asking first when the file exists), Esc leaves the command.
#pragma once

#include <cstdint>

namespace data_area {
struct Driftdet;
}

namespace listing {

inline constexpr std::uint16_t HighestReferenceNumber = 65535;

// Sets ReferenceNumber and its digit text, as Up and Down in the dialog do.
void set_reference_number(data_area::Driftdet& dd, std::uint16_t number);

// The number set as by set_reference_number, and DDx.REF built from it into SearchedFileName
// (followed by two zero bytes), as the dialog shows it.
void name_reference(data_area::Driftdet& dd, std::uint16_t number);

// Returns once the OutputFile exists under the chosen name, with OutputFill at 0. The name
// stays in SearchedFileName, the number in ReferenceNumber and its digit text.
void choose_reference_name(data_area::Driftdet& dd);

}  // namespace listing
