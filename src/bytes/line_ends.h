// The bytes that end a line of a listing, a reference and a report: DOS text, CR LF.
#pragma once

#include <cstdint>
#include <string_view>

namespace bytes {

inline constexpr std::uint8_t Cr = 0x0D;
inline constexpr std::uint8_t Lf = 0x0A;
inline constexpr std::string_view CrLf = "\r\n";

}  // namespace bytes
