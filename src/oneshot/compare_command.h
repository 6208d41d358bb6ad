// driftdet new|missing|changed: one comparison run of two host files, its report to a file or
// to standard output, its totals on standard error.
#pragma once

#include "oneshot/command_line.h"
#include "oneshot/context.h"

namespace oneshot {

// 0 when the run reported nothing, 1 when it reported something, 2 on trouble (a message on
// the error stream names the file and the reason).
int run_compare(const CompareCommand& command, const Context& context);

}  // namespace oneshot
