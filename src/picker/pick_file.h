// pick_file: gathers the candidate files and hands over to the picker screen, or to the list
// display while a reference file is being created. With no reference file at all it shows
// the no-files screen and abandons a comparison (return_to_menu); the create-reference
// command gets control back.
#pragma once

#include "picker/pick_outcome.h"

namespace data_area {
struct Driftdet;
}

namespace picker {

PickOutcome pick_file(data_area::Driftdet& dd);

}  // namespace picker
