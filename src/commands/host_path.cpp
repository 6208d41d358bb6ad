/*
 * Builds host paths by appending to the caller's string, leaving what it already holds in front.
 * append_bare_location converts the location and returns the separator its drive uses; the callers
 * add that separator only where the path does not end in it already, as a root does, and then the
 * file name.
 */
#include "commands/host_path.h"

#include <algorithm>

namespace commands {
namespace {

constexpr char HostSeparator = '/';
constexpr char DosSeparator = '\\';

// C: or C:\..., in either case.
bool on_drive_c(Text location) {
  // C:DATA, with no backslash after the colon, does not count and is written as listed.
  return location.size() >= 2 && (location[0] == 'C' || location[0] == 'c') && location[1] == ':' &&
         (location.size() == 2 || location[2] == DosSeparator);
}

void append(std::string& out, Text text) {
  out.append(reinterpret_cast<const char*>(text.data()), text.size());
}

// The location's path without a separator at its end, except where it is the root; the
// separator that joins a name to it.
char append_bare_location(std::string& out, Text location) {
  if (!on_drive_c(location)) {
    append(out, location);
    if (location.size() > 3 && location.back() == DosSeparator) out.pop_back();
    return DosSeparator;
  }
  const std::size_t start = out.size();
  out.push_back(HostSeparator);
  // The slash already written stands for the first three bytes, so C:\A\B becomes /A/B, and C:
  // alone leaves just the slash.
  for (std::size_t at = 3; at < location.size(); ++at) {
    const auto byte = static_cast<char>(location[at]);
    out.push_back(byte == DosSeparator ? HostSeparator : byte);
  }
  // Measured from start, not from the beginning of out: otherwise earlier text would make a root
  // look longer and cost it its only slash.
  if (out.size() > start + 1 && out.back() == HostSeparator) out.pop_back();
  return HostSeparator;
}

// With an empty location nothing was appended, and a separator that earlier text ends in must not
// count as this path's own.
bool ends_in(const std::string& out, std::size_t start, char separator) {
  return out.size() > start && out.back() == separator;
}

}  // namespace

void append_location_path(std::string& out, Text location, PathEnd end) {
  const std::size_t start = out.size();
  const char separator = append_bare_location(out, location);
  if (end == PathEnd::Separator && !ends_in(out, start, separator)) out.push_back(separator);
}

std::string location_host_path(Text location) {
  std::string path;
  append_location_path(path, location, PathEnd::Bare);
  return path;
}

void append_file_path(std::string& out, Text location, const FileLineFields& fields) {
  const std::size_t start = out.size();
  const char separator = append_bare_location(out, location);
  if (!ends_in(out, start, separator)) out.push_back(separator);
  if (fields.long_name) {
    append(out, *fields.long_name);
  } else {
    append_short_name(out, fields);
  }
}

void append_short_name(std::string& out, const FileLineFields& fields) {
  append(out, fields.name);
  if (fields.extension.empty()) return;
  out.push_back('.');
  append(out, fields.extension);
}

}  // namespace commands
