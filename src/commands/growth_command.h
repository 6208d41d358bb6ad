// driftdet growth [-d DEPTH] [-n TOP] [--format text|json] OLDER NEWER [-o FILE]: the rows of
// a growth run on two listings or references, written to standard output or, whole or not at
// all, to FILE.
#pragma once

#include <cstdint>
#include <string>

#include "commands/growth.h"

namespace commands {

enum class GrowthFormat : std::uint8_t { Text, Json };

struct GrowthCommand {
  GrowthOptions options;
  GrowthFormat format = GrowthFormat::Text;
  std::string older, newer;
  std::string output = "-";  // "-": standard output
};

// Like diff: nothing drifted, something drifted, trouble.
enum class GrowthStatus : std::uint8_t { Nothing = 0, Drifted = 1, Trouble = 2 };

struct GrowthOutcome {
  GrowthStatus status = GrowthStatus::Trouble;
  Growth growth;
  // What goes to standard output (nothing when FILE was written).
  std::string standard_output;
  // Trouble: one line naming the file and the reason.
  std::string error;
};

// Relative paths start from `directory`.
GrowthOutcome run_growth(const GrowthCommand& command, const std::string& directory);

}  // namespace commands
