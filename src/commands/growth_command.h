// driftdet growth [-d DEPTH] [-n TOP] [--format text|json] OLDER NEWER [-o FILE]: the rows of
// a growth run on two listings or references, written to standard output or, whole or not at
// all, to FILE.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "commands/context.h"
#include "commands/growth.h"
#include "commands/outcome.h"

namespace commands {

enum class GrowthFormat : std::uint8_t { Text, Json };

struct GrowthCommand {
  GrowthOptions options;
  GrowthFormat format = GrowthFormat::Text;
  std::string older, newer;
  std::string output = "-";  // "-": standard output
};

struct GrowthOutcome {
  int status = ExitTrouble;  // ExitNothing: nothing drifted; ExitFound: something did
  Growth growth;
  // What goes to standard output (nothing when FILE was written).
  std::string standard_output;
  std::optional<Trouble> trouble;
};

// Relative paths start from the context's current directory.
GrowthOutcome run_growth(const GrowthCommand& command, const Context& context);

}  // namespace commands
