// DIRMEND: the COMMAND.COM patcher, on the virtual PC shown in the terminal. Its last screen
// (the intro and the result, rows 0 to 14) stays in the terminal, as the user needs to read it.
#include <cstdio>
#include <span>

#include "dirmend/command_line.h"
#include "dirmend/flow.h"
#include "terminal/run_program.h"

int main(int argc, char** argv) {
  const dirmend::CommandLine line = dirmend::parse_command_line(
      std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  switch (line.action) {
    case dirmend::Action::ShowHelp:
      std::fputs(dirmend::help_text().c_str(), stdout);
      return 0;
    case dirmend::Action::ShowVersion:
      std::puts("dirmend " DIRMEND_VERSION);
      return 0;
    case dirmend::Action::UsageError:
      std::fprintf(stderr, "dirmend: %s\n%s", line.error.c_str(), dirmend::usage_text().c_str());
      return dirmend::ExitTrouble;
    case dirmend::Action::Patch:
      break;
  }
  return terminal::run_program("dirmend", [](pc::Pc& pc) { return dirmend::run(pc); },
                               {.keep_rows = 15});
}
