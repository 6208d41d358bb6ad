/*
 * Carries out a parsed command line and turns its result into an exit status. The three commands
 * first get a context with a current directory; compare and create then return their own status,
 * while growth hands back its text, which is written out here. Usage errors, help and version skip
 * that step, so they work even where the directory cannot be read.
 */
#include "commands/run.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "commands/compare_command.h"
#include "commands/create_command.h"
#include "commands/growth_command.h"
#include "pc/write_all.h"

namespace commands {
namespace {

// The context with its current directory read from the process once, at the start: a
// directory deleted or unreadable is one line of trouble, before anything is opened.
std::optional<Context> started(const Context& context) {
  // A directory already set in the context is kept, and the process is not asked.
  if (!context.pc.current_directory.empty()) return context;
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    // ERANGE means only that the path did not fit: the buffer doubles, from 4096 to 8192 and on,
    // until getcwd succeeds or fails for another reason.
    if (errno != ERANGE) {
      complain(context, std::string("cannot read the current directory: ") + std::strerror(errno));
      return std::nullopt;
    }
    buffer.resize(buffer.size() * 2);
  }
  Context with_directory = context;
  with_directory.pc.current_directory = buffer.data();
  return with_directory;
}

}  // namespace

int run(const Invocation& invocation, const Context& context) {
  if (const auto* command = std::get_if<CompareCommand>(&invocation)) {
    const auto at_start = started(context);
    return at_start ? run_compare(*command, *at_start) : ExitTrouble;
  }
  if (const auto* command = std::get_if<CreateCommand>(&invocation)) {
    const auto at_start = started(context);
    return at_start ? run_create(*command, *at_start) : ExitTrouble;
  }
  if (const auto* command = std::get_if<GrowthCommand>(&invocation)) {
    const auto at_start = started(context);
    if (!at_start) return ExitTrouble;
    const GrowthOutcome outcome = run_growth(*command, *at_start);
    if (outcome.trouble) {
      complain(context, outcome.trouble->message());
      return ExitTrouble;
    }
    // A failed write replaces the outcome's own status, so output that was lost or cut short does
    // not end as a normal result.
    if (const pc::Written written = pc::write_all(context.output, outcome.standard_output);
        !written) {
      complain(context, "standard output: " + std::string(std::strerror(written.error)));
      return ExitTrouble;
    }
    return outcome.status;
  }
  if (const auto* error = std::get_if<UsageError>(&invocation)) {
    complain(context, error->message);
    (void)pc::write_all(context.errors, usage_text());
    return ExitTrouble;
  }
  // The remaining alternatives need only a fixed text; one that has none gives an empty string,
  // which ends as trouble below.
  const std::string text = std::holds_alternative<ShowHelp>(invocation) ? help_text()
                           : std::holds_alternative<ShowVersion>(invocation)
                               ? "driftdet " DRIFTDET_VERSION "\n"
                               : "";
  if (text.empty()) return ExitTrouble;  // the full-screen program is not run from here
  return pc::write_all(context.output, text) ? ExitNothing : ExitTrouble;
}

}  // namespace commands
