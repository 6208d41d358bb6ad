// DIRMEND: the COMMAND.COM patcher, on the virtual PC shown in the terminal. Its last screen
// (the intro and the result, rows 0 to 14) stays in the terminal, as the user needs to read it.
#include <cstdio>
#include <string_view>

#include "dirmend/flow.h"
#include "terminal/run_program.h"

int main(int argc, char** argv) {
  const std::string_view option = argc > 1 ? argv[1] : "";
  if (option == "--help") {
    std::puts("Usage: dirmend\nPatches the COMMAND.COM of the current directory so that DIR/S "
              "also lists\nhidden and system sub-directories; the original is kept as "
              "COMMAND.BAK.");
    return 0;
  }
  if (option == "--version") {
    std::puts("dirmend 1.1.9");
    return 0;
  }
  return terminal::run_program("dirmend", [](pc::Pc& pc) { return dirmend::run(pc); },
                               {.keep_rows = 15});
}
