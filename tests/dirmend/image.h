// Constructed COMMAND.COM images for the patcher's tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dirmend_test {

inline constexpr std::size_t Piece = 65440;

// Filler bytes that never hold 8Bh, so no match can start in them.
inline std::string filler(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 37 + 11) % 0x80);
  return bytes;
}

// The directory search at `at`: the twelve pattern bytes, a call displacement and the byte
// fifteen on. Bytes past the end of `bytes` are left out.
inline void place(std::string& bytes, std::size_t at, std::uint8_t byte15 = 0x10,
                  std::uint8_t mask = 0x10) {
  const std::string code{'\x8B', '\xD4', '\xB9', static_cast<char>(mask),
                         '\x00', '\xB4', '\x4E', '\xCD',
                         '\x21', '\x72', '\x2C', '\xE8',
                         '\x34', '\x12', '\x90', static_cast<char>(byte15)};
  for (std::size_t i = 0; i < code.size() && at + i < bytes.size(); ++i) bytes[at + i] = code[i];
}

// The image as the patch leaves it.
inline std::string patched(std::string bytes, std::size_t at) {
  bytes[at + 3] = '\x16';
  bytes[at + 15] = '\x16';
  return bytes;
}

}  // namespace dirmend_test
