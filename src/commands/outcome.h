// What a command ends with, as data: its status and, when it failed, what went wrong with
// which file. The caller decides how to say it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/unattended.h"

namespace commands {

// Like diff: nothing found, something found, trouble.
inline constexpr int ExitNothing = 0;
inline constexpr int ExitFound = 1;
inline constexpr int ExitTrouble = 2;

struct Trouble {
  std::string file;  // as the user knows it; empty when the trouble names none
  std::string reason;
  // "FILE: REASON", or the reason alone.
  std::string message() const { return file.empty() ? reason : file + ": " + reason; }
};

// The counts of one run of a command.
struct RunCounts {
  data_area::CompareMode mode = data_area::CompareMode::New;
  Counts counts;
};

struct CompareOutcome {
  int status = ExitTrouble;
  Counts counts;                // of all its runs together
  std::vector<RunCounts> runs;  // the runs that completed, in their order
  std::optional<Trouble> trouble;
};

struct CreateOutcome {
  int status = ExitTrouble;
  std::string reference;  // the name of the file made
  bool listing_deleted = false;
  std::optional<Trouble> trouble;
};

}  // namespace commands
