// The one-line message for the failure that ended a one-shot command.
#pragma once

#include <span>
#include <string>

#include "oneshot/file_checks.h"
#include "pc/dos.h"

namespace oneshot {

// A name the program used, how the user knows it, and the host file it stands for.
struct NamedFile {
  std::string dos_name;
  std::string shown;
  std::string path;
};

// From the virtual DOS's last failure: the file as the user knows it (a name the program used
// is shown as it is, and looked up on the drive) and what went wrong with it. Without one, the
// message the program showed on its screen.
std::string failure_message(const pc::Dos& dos, std::span<const NamedFile> named,
                            std::span<const ReadFile> reading, const std::string& shown);

}  // namespace oneshot
