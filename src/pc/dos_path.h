// How a DOS name becomes a host path: drive C: is the host root, "\" and "/" both separate,
// "." and ".." work, and each component is matched case-insensitively against the directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pc {

// current_directory: absolute host path of DOS's current directory.
// Nothing for another drive letter.
std::optional<std::string> resolve_dos_path(std::string_view name,
                                            const std::string& current_directory);

}  // namespace pc
