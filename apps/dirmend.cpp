// DIRMEND: the COMMAND.COM patcher, on the virtual PC shown in the terminal. Its last screen
// (the intro and the result, rows 0 to 14) stays in the terminal, as the user needs to read it.
#include <cstdio>
#include <string_view>

#include "dirmend/flow.h"
#include "terminal/run_program.h"

namespace {
constexpr const char* Usage = "Usage: dirmend [-h | --help | -V | --version]\n";
}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "dirmend: takes no arguments\n%s", Usage);
    return dirmend::ExitTrouble;
  }
  if (argc == 2) {
    const std::string_view option = argv[1];
    if (option == "-h" || option == "--help") {
      std::printf("%s%s", Usage,
                  "Patches the COMMAND.COM of the current directory so that DIR/S also lists\n"
                  "hidden and system sub-directories; the original is kept as COMMAND.BAK.\n"
                  "\n"
                  "Exit status: 0 patched; 1 nothing patched (no COMMAND.COM, the pattern not\n"
                  "found, too large, not enough memory, or Esc at the first screen); 2 a read,\n"
                  "write or rename error.\n");
      return 0;
    }
    if (option == "-V" || option == "--version") {
      std::puts("dirmend " DIRMEND_VERSION);
      return 0;
    }
    std::fprintf(stderr, "dirmend: unknown %s '%s'\n%s",
                 option.starts_with('-') ? "option" : "argument", argv[1], Usage);
    return dirmend::ExitTrouble;
  }
  return terminal::run_program("dirmend", [](pc::Pc& pc) { return dirmend::run(pc); },
                               {.keep_rows = 15});
}
