// The picker screen's state: which of the two files is being chosen, where the column stands
// and the steps still owed to PgUp or PgDn. Part of CommandState, so every menu cycle turns
// both flags and both counters off.
#pragma once

#include <cstdint>

#include "pc/dos.h"

namespace data_area {

struct PickerState {
  bool picking_older = false;          // title "Select OLDer file"
  bool older_picked = false;           // the NOTE line names NameScratch
  std::uint16_t top_record = 0;        // the record on row 0
  std::uint8_t highlight_row = 0;      // of the last drawing
  std::uint16_t highlight_record = 0;  // of the last drawing
  std::uint8_t page_up_repeat = 0;
  std::uint8_t page_down_repeat = 0;
  pc::Handle stamp_handle = 0;
};

}  // namespace data_area
