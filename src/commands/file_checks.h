// Why a host file cannot be read or written, in words for a one-line message; and the files a
// comparison reads and writes, opened the way the virtual DOS opens files.
#pragma once

#include <span>
#include <string>

#include "pc/host_files.h"

namespace commands {

// A file the command reads, and the name the user gave it.
struct ReadFile {
  pc::FileInfo info;
  std::string shown;
};

// Why the file cannot be opened for reading (as the virtual DOS opens files: regular files
// only); empty when nothing is wrong with it now.
std::string why_not_readable(const std::string& path);

// Why the file cannot be created or emptied for writing (never through a link, never a
// read-only file, never one of `reading`); empty when nothing is wrong with it now.
std::string why_not_writable(const std::string& path, std::span<const ReadFile> reading);

}  // namespace commands
