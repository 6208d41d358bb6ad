/*
 * Carries out a parsed command line by visiting the Invocation: texts are written here, create and
 * the comparisons go to their own functions, and the result is the exit status.
 */
#include "oneshot/run.h"

#include "oneshot/compare_command.h"
#include "oneshot/create_command.h"

namespace oneshot {
namespace {

// Joins several lambdas into one object whose call operator is chosen by the alternative's type.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};

}  // namespace

int run(const Invocation& invocation, const Context& context) {
  return std::visit(
      Overloaded{
          [](const FullScreen&) { return ExitTrouble; },
          [&](const ShowHelp&) { return write_all(context.output, help_text()) ? 0 : ExitTrouble; },
          [&](const ShowVersion&) {
            // Output that cannot be written counts as trouble.
            return write_all(context.output, "driftdet " DRIFTDET_VERSION "\n") ? 0 : ExitTrouble;
          },
          [&](const UsageError& error) {
            complain(context, error.message);
            (void)write_all(context.errors, usage_text());
            return ExitTrouble;
          },
          [&](const CreateCommand& command) { return run_create(command, context); },
          [&](const CompareCommand& command) { return run_compare(command, context); },
      },
      invocation);
}

}  // namespace oneshot
