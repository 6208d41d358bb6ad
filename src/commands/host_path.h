// A location's path as the host names it: on drive C:, `/` and the path with `/` for `\`
// (`C:\srv\My Documents` is `/srv/My Documents`, `C:\` is `/`); on another drive the location
// as listed. Still listing text (code page 437 and `{U+XXXX}`): the caller decodes it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace commands {

// No path ends in a separator but the root `/`.
std::string location_host_path(std::span<const std::uint8_t> location);

}  // namespace commands
