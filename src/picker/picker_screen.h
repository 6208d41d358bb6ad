// The picker screen: the user chooses one file of the catalogue that pick_file has just
// built, sorted and highlighted. Its name comes back in NameScratch.
//
// The names stand in a 13-cell column at the left, written straight into screen memory, one
// per row on rows 0 to 23, the highlighted one in black on light grey; the right-hand side
// shows the title, the NOTE naming the first pick (NEWer mode), the key help and the DOS date
// and time of the highlighted file; row 24 shows the current directory.
#pragma once

#include "picker/pick_outcome.h"

namespace data_area {
struct Driftdet;
}

namespace picker {

// Chosen (the name in NameScratch, zero-terminated, without mark or CR) or Esc.
PickOutcome picker_screen(data_area::Driftdet& dd);

}  // namespace picker
