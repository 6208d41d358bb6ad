// The data area made ready to run commands: what the program takes from the PC at start-up.
#pragma once

#include <cstdint>

namespace data_area {

struct Driftdet;

// The video adapter, the program's memory block shrunk to its own size, the four blocks, the
// current directory and the video mode. False when the memory cannot be had: the menu shows
// its memory message, a command run from the command line reports it.
bool prepare(Driftdet& dd);

// The program's own memory block after start-up shrinks it: prefix, code, the data area and
// a 512-byte stack, in paragraphs.
std::uint32_t program_paragraphs();

}  // namespace data_area
