#include "commands/run.h"

#include "commands/compare_command.h"
#include "commands/create_command.h"

namespace commands {

int run(const Invocation& invocation, const Context& context) {
  if (const auto* command = std::get_if<CompareCommand>(&invocation)) {
    return run_compare(*command, context);
  }
  if (const auto* command = std::get_if<CreateCommand>(&invocation)) {
    return run_create(*command, context);
  }
  if (const auto* error = std::get_if<UsageError>(&invocation)) {
    complain(context, error->message);
    (void)write_all(context.errors, usage_text());
    return ExitTrouble;
  }
  const std::string text = std::holds_alternative<ShowHelp>(invocation) ? help_text()
                           : std::holds_alternative<ShowVersion>(invocation)
                               ? "driftdet " DRIFTDET_VERSION "\n"
                               : "";
  if (text.empty()) return ExitTrouble;  // the full-screen program is not run from here
  return write_all(context.output, text) ? ExitNothing : ExitTrouble;
}

}  // namespace commands
