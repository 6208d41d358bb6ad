// DRIFTDET as a whole: start-up, the menu cycle and exit.
#pragma once

#include <cstdint>

#include "pc/pc.h"

namespace shell {

struct Driftdet;

// Runs DRIFTDET on the virtual PC until it ends; returns its exit code (always 0).
int run_driftdet(pc::Pc& pc);

// Start-up: console, memory blocks, current directory, video mode. Shows the memory
// message and ends the program (exit) when a block cannot be had.
void start_up(Driftdet& dd);

[[noreturn]] void exit_program(Driftdet& dd);

// The program's own memory block after start-up shrinks it: prefix, code, the data area and
// a 512-byte stack, in paragraphs.
std::uint32_t program_paragraphs();

}  // namespace shell
