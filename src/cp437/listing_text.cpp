/*
 * Decodes listing text to UTF-8, taking a `{U+XXXX}` escape as one unit and other bytes singly.
 * next_listing_char tries the escape first, and the length it returns tells append_listing_text
 * how far to advance.
 */
#include "cp437/listing_text.h"

#include "cp437/cp437.h"

namespace cp437 {
namespace {

constexpr std::size_t MinDigits = 4;
constexpr std::size_t MaxDigits = 6;
constexpr char32_t LastCodePoint = 0x10FFFF;
constexpr char32_t SurrogateFirst = 0xD800;
constexpr char32_t SurrogateLast = 0xDFFF;
constexpr char32_t RawByteFirst = RawByteBase + 0x80;
constexpr char32_t RawByteLast = RawByteBase + 0xFF;

// Lower-case digits are refused, so `{U+00e9}` stays eight ordinary characters.
int hex_digit(std::uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

// The `{U+XXXX}` form at the start of `text`, if it is one.
bool escaped_char(std::span<const std::uint8_t> text, ListingChar& result) {
  if (text.size() < 4 + MinDigits || text[1] != 'U' || text[2] != '+') return false;
  char32_t value = 0;
  std::size_t digits = 0;
  // Reads up to seven digits, so that one too many is noticed below; 28 bits still fit in value.
  while (digits <= MaxDigits && 3 + digits < text.size() && text[3 + digits] != '}') {
    const int digit = hex_digit(text[3 + digits]);
    if (digit < 0) return false;
    value = value * 16 + static_cast<char32_t>(digit);
    ++digits;
  }
  // Reaching the end of the text means the closing brace never came.
  if (digits < MinDigits || digits > MaxDigits || 3 + digits == text.size()) return false;
  if (value > LastCodePoint) return false;
  if (value >= SurrogateFirst && value <= SurrogateLast) {
    // Of the surrogates, only this range is accepted; subtracting RawByteBase gives back a byte
    // 80h..FFh.
    if (value < RawByteFirst || value > RawByteLast) return false;
    result = {value - RawByteBase, true, 4 + digits};
    return true;
  }
  result = {value, false, 4 + digits};
  return true;
}

}  // namespace

// The text must not be empty. A malformed escape yields just its `{`, and the rest is read as
// ordinary characters.
ListingChar next_listing_char(std::span<const std::uint8_t> text) {
  const std::uint8_t byte = text[0];
  ListingChar result;
  if (byte == '{' && escaped_char(text, result)) return result;
  if (byte < 0x80) return {byte, false, 1};
  return {glyph(byte), false, 1};
}

void append_listing_text(std::string& out, std::span<const std::uint8_t> text) {
  while (!text.empty()) {
    const std::uint8_t byte = text[0];
    if (byte < 0x80 && byte != '{') {
      out.push_back(static_cast<char>(byte));
      text = text.subspan(1);
      continue;
    }
    const ListingChar c = next_listing_char(text);
    // A raw byte goes out unencoded, so the result need not be valid UTF-8.
    if (c.raw_byte) {
      out.push_back(static_cast<char>(c.code_point));
    } else {
      append_utf8(out, c.code_point);
    }
    text = text.subspan(c.length);
  }
}

std::string listing_text_to_utf8(std::span<const std::uint8_t> text) {
  std::string out;
  out.reserve(text.size());
  append_listing_text(out, text);
  return out;
}

}  // namespace cp437
