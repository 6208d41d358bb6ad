// DRIFTDET: the drift detector, shown in the terminal.
#include "shell/program.h"
#include "terminal/run_program.h"

int main() {
  return terminal::run_program({.name = "driftdet", .keep_rows = 0},
                               [](pc::Pc& pc) { return shell::run_driftdet(pc); });
}
