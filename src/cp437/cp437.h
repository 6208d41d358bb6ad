// Code page 437, the character set of the PC's text screen, and UTF-8, the host's: the glyph
// of every byte, the byte of a glyph, and strict UTF-8 both ways.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp437 {

// The glyph a PC shows for a screen byte. Control bytes have their screen glyphs (0Ah is a
// ring on a square); 00h and FFh show as blanks.
char32_t glyph(std::uint8_t byte);

// The byte 80h..FFh whose glyph is this code point, if any (what Alt and the keypad digits
// would type on a PC).
std::optional<std::uint8_t> high_byte(char32_t code_point);

// Appends the UTF-8 encoding of a code point.
void append_utf8(std::string& out, char32_t code_point);

enum class Utf8Status : std::uint8_t {
  Valid,
  Invalid,     // the first byte begins no well-formed character
  Incomplete,  // the text ends inside a character whose bytes so far are well-formed
};

struct Utf8Char {
  Utf8Status status = Utf8Status::Invalid;
  char32_t code_point = 0;  // when Valid
  std::size_t length = 1;   // the bytes of a Valid character; otherwise 1, the first byte
};

// The character at the start of `text` (not empty) in strict UTF-8: no overlong forms, no
// surrogates, nothing above 10FFFFh.
Utf8Char decode_utf8(std::string_view text);

}  // namespace cp437
