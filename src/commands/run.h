// What DRIFTDET does with its command line, apart from starting the full-screen program.
#pragma once

#include "commands/command_line.h"
#include "commands/context.h"
#include "commands/outcome.h"

namespace commands {

// Help, version, a usage error (the usage line on the error stream, status 2) or a command;
// the exit status. Not for FullScreen.
int run(const Invocation& invocation, const Context& context);

}  // namespace commands
