// DRIFTDET as a whole: start-up, the menu cycle and exit.
#pragma once

#include <memory>

#include "pc/pc.h"

namespace data_area {
struct Driftdet;
}

namespace shell {

// Runs DRIFTDET on the virtual PC until it ends; returns its exit code (always 0).
int run_driftdet(pc::Pc& pc);

// A data area on the PC with the hooks of the subsystems wired in. It holds the 30,000-byte
// SearchBuffer: too big for a caller's stack.
std::unique_ptr<data_area::Driftdet> make_data_area(pc::Pc& pc);

// Start-up: console, memory blocks, current directory, video mode. Shows the memory
// message and ends the program (exit) when a block cannot be had.
void start_up(data_area::Driftdet& dd);

[[noreturn]] void exit_program(data_area::Driftdet& dd);

}  // namespace shell
