// What DRIFTDET does with its command line, apart from starting the full-screen program.
#pragma once

#include "oneshot/command_line.h"
#include "oneshot/context.h"

namespace oneshot {

// Help, version, a usage error (the usage line on the error stream, status 2) or a one-shot
// command; the exit status. Not for FullScreen.
int run(const Invocation& invocation, const Context& context);

}  // namespace oneshot
