// driftdet create: the C command on DIR_FILS.LST of the current directory.
#pragma once

#include "commands/command_line.h"
#include "commands/context.h"
#include "commands/outcome.h"

namespace commands {

// Status 0 when the reference is made, 2 on trouble.
CreateOutcome create_reference(const CreateCommand& command, const Context& context);

// create_reference, then the reference's name on standard output, or the trouble on the error
// stream; the status.
int run_create(const CreateCommand& command, const Context& context);

}  // namespace commands
