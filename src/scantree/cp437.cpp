#include "scantree/cp437.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace scantree {
namespace {

// Unicode code points of code page 437 bytes 80h..FFh.
constexpr std::array<char32_t, 128> HighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// The screen writer acts on these bytes instead of showing them.
constexpr bool is_screen_control(std::uint8_t byte) {
  return (byte >= 0xEA && byte <= 0xED) || byte >= 0xFC;
}

struct Mapping {
  char32_t code_point;
  std::uint8_t byte;
};

// Code point -> byte for every glyph a name may use above ASCII, sorted for binary search.
constexpr auto make_reverse_table() {
  constexpr std::size_t count = [] {
    std::size_t n = 1;  // U+2302 HOUSE, byte 7Fh
    for (std::size_t i = 0; i < HighHalf.size(); ++i) {
      if (!is_screen_control(static_cast<std::uint8_t>(0x80 + i))) ++n;
    }
    return n;
  }();
  std::array<Mapping, count> table{};
  std::size_t n = 0;
  table[n++] = {0x2302, 0x7F};
  for (std::size_t i = 0; i < HighHalf.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(0x80 + i);
    if (!is_screen_control(byte)) table[n++] = {HighHalf[i], byte};
  }
  std::sort(table.begin(), table.end(),
            [](const Mapping& a, const Mapping& b) { return a.code_point < b.code_point; });
  return table;
}

constexpr auto ReverseTable = make_reverse_table();

char byte_for(char32_t code_point) {
  const auto* it =
      std::lower_bound(ReverseTable.begin(), ReverseTable.end(), code_point,
                       [](const Mapping& m, char32_t cp) { return m.code_point < cp; });
  if (it == ReverseTable.end() || it->code_point != code_point) return UnsafeByte;
  return static_cast<char>(it->byte);
}

// Decodes one strict UTF-8 sequence at the start of `s`; returns the code point and its length,
// or length 1 with no code point (~0) for an invalid byte.
std::pair<char32_t, std::size_t> decode(std::string_view s) {
  constexpr char32_t Invalid = ~char32_t{0};
  const auto b0 = static_cast<std::uint8_t>(s[0]);
  std::size_t length = 0;
  char32_t cp = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return {Invalid, 1};
  }
  if (s.size() < length) return {Invalid, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<std::uint8_t>(s[i]);
    if (b < low || b > high) return {Invalid, 1};
    low = 0x80;
    high = 0xBF;
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, length};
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
    const auto [cp, length] = decode(name.substr(i));
    sink(cp == ~char32_t{0} ? UnsafeByte : byte_for(cp));
    i += length;
  }
}

}  // namespace

void append_cp437(std::string& out, std::string_view name) {
  convert(name, [&out](char c) { out.push_back(c); });
}

std::size_t cp437_length(std::string_view name) {
  std::size_t n = 0;
  convert(name, [&n](char) { ++n; });
  return n;
}

}  // namespace scantree
