// LineBuffer: the data area's buffer of the listing or reference line being worked on.
#pragma once

#include <cstddef>

namespace data_area {

inline constexpr std::size_t LineBufferBytes = 300;

}  // namespace data_area
