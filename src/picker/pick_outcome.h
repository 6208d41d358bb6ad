// What a call of pick_file comes back with.
#pragma once

#include <cstdint>

namespace picker {

enum class PickOutcome : std::uint8_t {
  Chosen,  // the picker screen chose a file: its name is in NameScratch, zero-terminated
  Esc,     // the picker screen was left with Esc
  Shown,   // the list display (or the no-files screen) ran for the create-reference command
};

}  // namespace picker
