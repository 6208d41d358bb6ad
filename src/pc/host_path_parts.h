// The folder and the last name of a host path, as the calls that open, lock or list that
// folder need them.
#pragma once

#include <string>

namespace pc {

// The folder that holds `path`: "/" for a name right under the root, "." for a bare name.
std::string folder_of(const std::string& path);

// The last name of `path`: all of it when it holds no '/'.
std::string base_of(const std::string& path);

}  // namespace pc
