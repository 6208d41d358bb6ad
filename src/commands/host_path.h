// The host path of a reported location or file, as listing text: the outputs decode it as they
// decode every listing text.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "commands/file_line_fields.h"

namespace commands {

enum class PathEnd : std::uint8_t { Bare, Separator };

// A location's path: on drive C: `/` and the path with `/` for `\` (C:\ is /); on another drive
// the location as listed. With PathEnd::Separator it ends in the drive's separator.
void append_location_path(std::string& out, Text location, PathEnd end);

// A file's path: the location's path and the long name where the line has one, else the 8.3
// name as NAME.EXT (NAME without an extension), joined by the drive's separator. The long name
// is taken as it stands: a `\` in it is part of the name.
void append_file_path(std::string& out, Text location, const FileLineFields& fields);

// The same as a string: no path ends in a separator but a root.
std::string location_host_path(Text location);

// The 8.3 name as NAME.EXT, or NAME.
void append_short_name(std::string& out, const FileLineFields& fields);

}  // namespace commands
