// The text of a listing as the host's: code page 437, with the `{U+XXXX}` that scantree writes
// for a character the code page lacks and `{U+DCxx}` for a byte of a name that was not UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cp437 {

// How a character the code page lacks is written: EscapeStart, four to six upper-case hex
// digits, '}'. A byte of a name that is not UTF-8 is the low surrogate RawByteBase + byte
// (DC80h..DCFFh), as the host's own way of carrying undecodable names (Python's
// surrogateescape) has it; other surrogates are no characters.
inline constexpr std::string_view EscapeStart = "{U+";
inline constexpr char32_t RawByteBase = 0xDC00;

struct ListingChar {
  // The character; for a raw byte, the byte's value (80h..FFh).
  char32_t code_point = 0;
  // A byte of a host name that was not UTF-8 (`{U+DCxx}`): it has no character of its own.
  bool raw_byte = false;
  // The listing bytes it takes: 1, or the length of the `{U+XXXX}` form.
  std::size_t length = 1;
};

// The character at the start of `text` (not empty). Bytes 20h..7Eh are ASCII, 80h..FFh their
// code page 437 characters, bytes below 20h and 7Fh the control characters of those codes (not
// the glyphs the screen shows for them). `{U+` with four to six upper-case hex digits and `}`
// is the character it names when that is one; anything else is taken byte by byte.
ListingChar next_listing_char(std::span<const std::uint8_t> text);

// Appends the listing text as UTF-8; a raw byte is appended as itself, so the result is not
// UTF-8 where the text holds one. Writers of UTF-8 formats use next_listing_char instead.
void append_listing_text(std::string& out, std::span<const std::uint8_t> text);

std::string listing_text_to_utf8(std::span<const std::uint8_t> text);

}  // namespace cp437
