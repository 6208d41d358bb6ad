// The command line of `driftdet growth`, after the command's name.
#pragma once

#include <span>
#include <string>
#include <variant>

#include "commands/growth_command.h"

namespace commands {

struct GrowthHelp {};
struct GrowthUsageError {
  std::string message;
};

using GrowthInvocation = std::variant<GrowthCommand, GrowthHelp, GrowthUsageError>;

// -d/--depth N, -n/--top N, --format text|json, -o/--output FILE, -h/--help, in any order
// with the two files; bundled short options, --opt=value, and `--` ending the options.
GrowthInvocation parse_growth(std::span<const char* const> args);

}  // namespace commands
