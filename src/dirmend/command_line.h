// DIRMEND's command line: nothing (the patcher), or help or the version.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace dirmend {

enum class Action : std::uint8_t { Patch, ShowHelp, ShowVersion, UsageError };

struct CommandLine {
  Action action = Action::Patch;
  std::string error;  // for UsageError
};

// `args` without the program name. It takes -h, --help, -V or --version, alone.
CommandLine parse_command_line(std::span<const char* const> args);

std::string usage_text();
std::string help_text();

}  // namespace dirmend
