// DRIFTDET's command line: nothing (the full-screen program), a command for scripts, or help.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "commands/growth_command.h"
#include "data_area/compare_run.h"

namespace commands {

struct FullScreen {};
struct ShowHelp {};
struct ShowVersion {};
struct UsageError {
  std::string message;
};

// driftdet create [-n N] [-f]
struct CreateCommand {
  std::optional<std::uint16_t> number;  // none: the lowest whose DDn.REF does not exist
  bool replace = false;
};

// What a comparison writes: the menu's report, JSON Lines, or lines for people.
enum class Format : std::uint8_t { Report, Json, List };

// driftdet new|missing|changed|compare [-l] [--format F] OLDER NEWER [-o REPORT]
struct CompareCommand {
  data_area::CompareMode mode = data_area::CompareMode::New;
  bool locations_only = false;
  std::string older, newer;
  std::string report = "-";  // "-": standard output
  Format format = Format::Report;
  // compare: New, Missing and Changed one after another (`mode` is not used).
  bool every_run = false;
};

// The runs of a command, in their order: compare's New, Missing and then Changed, which has no
// locations-only form; otherwise the one of `mode`.
std::vector<data_area::CompareMode> runs_of(const CompareCommand& command);

// driftdet growth [-d DEPTH] [-n TOP] [--format text|json] OLDER NEWER [-o FILE]
using commands::GrowthCommand;

using Invocation = std::variant<FullScreen, ShowHelp, ShowVersion, UsageError, CreateCommand,
                                CompareCommand, GrowthCommand>;

// `args` without the program name.
Invocation parse_command_line(std::span<const char* const> args);

std::string help_text();
std::string usage_text();

}  // namespace commands
