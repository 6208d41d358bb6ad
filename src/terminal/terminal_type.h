// Whether the terminal named by TERM can show the virtual screen at all.
#pragma once

namespace terminal {

// The program draws its screens by placing the cursor: a terminal type that is not set, not
// known, or cannot place the cursor (dumb) would smear every screen into one line. Throws
// std::runtime_error with a one-line reason for such a terminal.
void require_cursor_addressing(const char* term);

}  // namespace terminal
