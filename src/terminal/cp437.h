// Code page 437, the character set of the PC's text screen, as Unicode glyphs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace terminal {

// The glyph a PC shows for a screen byte. Control bytes have their screen glyphs (0Ah is a
// ring on a square); 00h and FFh show as blanks.
char32_t cp437_glyph(std::uint8_t byte);

// The byte 80h..FFh whose glyph is this code point, if any (what Alt and the keypad digits
// would type on a PC).
std::optional<std::uint8_t> cp437_high_byte(char32_t code_point);

// Appends the UTF-8 encoding of a code point.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace terminal
