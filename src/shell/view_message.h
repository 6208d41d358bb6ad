// The V command: two pages of advice, laid out word by word on the 80-column screen.
#pragma once

#include "console/inline_text.h"

namespace data_area {
struct Driftdet;
}

namespace shell {

void view_message(data_area::Driftdet& dd);

// Lays out a text of attributes, new lines and characters from the ScreenCursor on,
// moving a word with the separator behind it to the next row when it would not fit.
void lay_out_text(data_area::Driftdet& dd, console::InlineText text);

}  // namespace shell
