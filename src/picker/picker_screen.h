// The picker screen: the user chooses one file of the catalogue that pick_file has just
// built, sorted and highlighted. Its name comes back in NameScratch.
#pragma once

#include "picker/pick_outcome.h"

namespace shell {
struct Driftdet;
}

namespace picker {

PickOutcome picker_screen(shell::Driftdet& dd);

}  // namespace picker
