// DRIFTDET: the drift detector, on the virtual PC shown in the terminal.
#include "shell/program.h"
#include "terminal/run_program.h"

int main() {
  return terminal::run_program("driftdet", [](pc::Pc& pc) { return shell::run_driftdet(pc); },
                               {.keep_rows = 0});
}
