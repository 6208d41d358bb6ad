// What each program's main() calls: runs the program on a virtual PC shown in the terminal.
//
//   int main() {
//     return terminal::run_program("driftdet", [](pc::Pc& pc) { return run_driftdet(pc); });
//   }
//
// Standard input and output must be a terminal (otherwise a one-line error on stderr and
// status 1). The terminal is put back however the program ends: its return, pc::ProgramExit
// (its code is the status), an exception (a one-line error, status 1), SIGTERM, SIGHUP,
// SIGINT (status 128 + signal) or a crash (the signal goes on after the terminal is back).
#pragma once

#include <functional>
#include <string_view>

#include "pc/pc.h"

namespace terminal {

struct RunOptions {
  // Rows 0..keep_rows-1 of the last screen stay printed in the terminal, in colour, after a
  // normal end, with the cursor below them. 0: the terminal is left as it was found.
  int keep_rows = 0;
};

using Program = std::function<int(pc::Pc&)>;

// program_name: used in messages ("driftdet: ..."). Returns the exit status for main().
int run_program(std::string_view program_name, const Program& program, RunOptions options = {});

}  // namespace terminal
