// scantree: writes DIR_FILS.LST, the DOS DIR/S listing DRIFTDET reads, from a Linux tree.
#pragma once

#include "scantree/options.h"

namespace scantree {

// Scans, writes the listing and reports on stderr; returns the exit status.
int run(const Options& options);

}  // namespace scantree
