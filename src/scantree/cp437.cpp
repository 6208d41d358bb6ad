#include "scantree/cp437.h"

#include <cstdint>

#include "cp437/cp437.h"

namespace scantree {
namespace {

// The screen writer acts on these bytes instead of showing them.
constexpr bool is_screen_control(std::uint8_t byte) {
  return (byte >= 0xEA && byte <= 0xED) || byte >= 0xFC;
}

// The byte of a glyph above ASCII: the house at 7Fh, or one of the high half.
char byte_for(char32_t code_point) {
  if (code_point == cp437::glyph(0x7F)) return 0x7F;
  const auto byte = cp437::high_byte(code_point);
  if (!byte || is_screen_control(*byte)) return UnsafeByte;
  return static_cast<char>(*byte);
}

template <typename Sink>
void convert(std::string_view name, Sink&& sink) {
  std::size_t i = 0;
  while (i < name.size()) {
    const auto b = static_cast<std::uint8_t>(name[i]);
    if (b < 0x80) {
      sink((b < 0x20 || b == 0x7F || b == '\\') ? UnsafeByte : static_cast<char>(b));
      ++i;
      continue;
    }
    const cp437::Utf8Char c = cp437::decode_utf8(name.substr(i));
    sink(c.status == cp437::Utf8Status::Valid ? byte_for(c.code_point) : UnsafeByte);
    i += c.length;
  }
}

}  // namespace

void append_cp437(std::string& out, std::string_view name) {
  convert(name, [&out](char c) { out.push_back(c); });
}

void append_listed_name(std::string& out, std::string_view name) {
  append_cp437(out, name);
}

std::size_t cp437_length(std::string_view name) {
  std::size_t n = 0;
  convert(name, [&n](char) { ++n; });
  return n;
}

}  // namespace scantree
