// The trouble that ended a command run on the virtual PC.
#pragma once

#include <span>
#include <string>

#include "commands/file_checks.h"
#include "commands/outcome.h"
#include "pc/dos.h"

namespace commands {

// A name the program used, how the user knows it, and the host file it stands for.
struct NamedFile {
  std::string dos_name;
  std::string shown;
  std::string path;
};

// From how the run ended and the virtual DOS's last failure: the file as the user knows it (a
// name the program used is shown as it is, and looked up on the drive) and what went wrong
// with it.
Trouble run_trouble(Ending ending, const pc::Dos& dos, std::span<const NamedFile> named,
                    std::span<const ReadFile> reading);

}  // namespace commands
