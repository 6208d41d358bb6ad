// driftdet new|missing|changed: one comparison run of two host files, its report to a file or
// to standard output.
#pragma once

#include "commands/command_line.h"
#include "commands/context.h"
#include "commands/outcome.h"

namespace commands {

// The run, its items handed to `items` (when given) as it reports them. Status 0 when it
// reported nothing, 1 when it reported something, 2 on trouble.
CompareOutcome compare_files(const CompareCommand& command, const Context& context,
                             const ItemHook& items = {});

// compare_files, then its trouble or its totals on the error stream; the status.
int run_compare(const CompareCommand& command, const Context& context);

}  // namespace commands
