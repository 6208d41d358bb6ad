// What a command run from the command line sees of the process that runs it.
#pragma once

#include <unistd.h>

#include <string>

#include "pc/faults.h"
#include "pc/pc.h"
#include "pc/write_all.h"

namespace commands {

struct Context {
  // The virtual PC the command runs on; its current directory is also where relative host
  // paths start (the process's own when empty).
  pc::PcSettings pc;
  pc::FaultPlan faults;  // injected into the virtual DOS
  int output = STDOUT_FILENO;
  int errors = STDERR_FILENO;
};

// The directory relative paths start from: the context's, or the process's.
std::string current_directory(const Context& context);

// A host path as given, taken from the current directory when it is relative.
std::string host_path(const Context& context, const std::string& given);

// "driftdet: " and the message, on its own line of the error stream.
void complain(const Context& context, const std::string& message);

}  // namespace commands
