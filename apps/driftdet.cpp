// DRIFTDET: the drift detector, on the virtual PC shown in the terminal.
#include <cstdio>
#include <string_view>

#include "shell/program.h"
#include "terminal/run_program.h"

int main(int argc, char** argv) {
  // The program takes no arguments; only these two words are answered, any other is ignored.
  const std::string_view option = argc > 1 ? argv[1] : "";
  if (option == "--help") {
    std::puts(
        "Usage: driftdet\nCompares directory listings (DIR_FILS.LST) and reference files "
        "(DDx.REF)\nin the current directory: new, missing and changed files and "
        "locations.");
    return 0;
  }
  if (option == "--version") {
    std::puts("driftdet " DRIFTDET_VERSION);
    return 0;
  }
  return terminal::run_program("driftdet", [](pc::Pc& pc) { return shell::run_driftdet(pc); },
                               {.keep_rows = 0});
}
