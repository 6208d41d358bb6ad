// An output of a command that is seen whole or not at all, written as a pc::ReplacingFile, and
// why one could not be written, in words for a one-line message.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "pc/host_files.h"

namespace commands {

// A file the command reads, and the name the user gave it.
struct InputFile {
  pc::FileInfo info;
  std::string shown;
};

// Writes `bytes` as the file `path`; the reason it could not, or empty. What stands under the
// name now is never written through and stays unless the new file takes its place: a link, a
// read-only file, anything but a regular file, one of `inputs`, or a snapshot's name (DD*.REF,
// DIR_FILS.LST in any case) is refused. The leftovers of earlier writers of the name that were
// killed are removed.
std::string write_whole_file(const std::string& path, std::string_view bytes,
                             std::span<const InputFile> inputs);

}  // namespace commands
