// DRIFTDET: the drift detector, on the virtual PC shown in the terminal; or one of its commands
// run to the end without a terminal.
#include <span>

#include "commands/run.h"
#include "shell/program.h"
#include "terminal/run_program.h"

int main(int argc, char** argv) {
  const auto invocation = commands::parse_command_line(
      std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  if (std::holds_alternative<commands::FullScreen>(invocation)) {
    return terminal::run_program("driftdet", [](pc::Pc& pc) { return shell::run_driftdet(pc); },
                                 {.keep_rows = 0});
  }
  return commands::run(invocation, commands::Context{});
}
