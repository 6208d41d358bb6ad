#include "commands/host_path.h"

namespace commands {

std::string location_host_path(std::span<const std::uint8_t> location) {
  std::string path(location.begin(), location.end());
  const bool drive_c = path.size() >= 2 && (path[0] == 'C' || path[0] == 'c') && path[1] == ':';
  if (drive_c) {
    std::string host = "/";
    std::size_t from = 2;
    while (from < path.size() && path[from] == '\\') ++from;
    for (std::size_t at = from; at < path.size(); ++at) host += path[at] == '\\' ? '/' : path[at];
    path = std::move(host);
  }
  const char separator = drive_c ? '/' : '\\';
  while (path.size() > 1 && path.back() == separator && path[path.size() - 2] != ':') {
    path.pop_back();
  }
  return path;
}

}  // namespace commands
