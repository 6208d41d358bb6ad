// The search for COMMAND.COM's directory search, and the patch of its attribute masks.
#pragma once

#include <cstddef>

#include "dirmend/patcher.h"

namespace dirmend {

// Scans the pieces from piece_cursor on and patches the first match that passes, then writes
// FixedText. Without such a match: the bell, NotFoundText and end_pass.
void find_and_patch(Patcher& patcher);

// match_start is an offset in file_image. When the byte 15 on is 10h, sets it and the mask
// byte at 3 to 16h and answers true; otherwise changes nothing.
bool check_and_patch(Patcher& patcher, std::size_t match_start);

}  // namespace dirmend
