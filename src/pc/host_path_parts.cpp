/*
 * Splits a host path at its last '/', purely as text: "/a/b" gives "/a" and "b", "/a/" gives "/a"
 * and "".
 */
#include "pc/host_path_parts.h"

namespace pc {

std::string folder_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace pc
