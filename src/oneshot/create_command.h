// driftdet create: the C command on DIR_FILS.LST of the current directory.
#pragma once

#include "oneshot/command_line.h"
#include "oneshot/context.h"

namespace oneshot {

// 0 when the reference is made (its name on standard output), 2 on trouble.
int run_create(const CreateCommand& command, const Context& context);

}  // namespace oneshot
