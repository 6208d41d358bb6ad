// InlineText: constant screen texts with control bytes, written in C++ as they are quoted.
//
// Write a screen text with the `_text` literal, in the brace notation used for all screen
// texts of DRIFTDET:
//
//   using namespace console::literals;
//   console.print_inline("{A0F}C{A0A}reate a \"DDx.REF\" file"_text);
//
//   {Axx}   FFh then the attribute xx (hex)    {CLS}   FEh clear screen
//   {HOME}  FDh cursor to row 0, column 0      {NL}    0Dh new line
//   {DOWN}  ECh   {UP} EDh   {LEFT} EAh   {RIGHT} EBh: cursor moves
//   {KEEP}  FCh leave the hardware cursor at the ScreenCursor
//   {xx}    any other byte by its code page 437 value in hex ({B3} is a vertical line)
//
// Everything else is taken as it stands; bytes from 80h up and control bytes must be written
// in braces (the literal refuses them raw, so no UTF-8 slips into a screen). An unknown brace
// token does not compile. Adjacent literals join as usual: "{A0F}C" "{A0A}reate"_text. The
// bytes live in static storage; the resulting InlineText is a view of them without the
// terminating zero (the end of the view ends the text).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace console {

using InlineText = std::span<const std::uint8_t>;

// The control bytes of InlineText.
namespace control {
inline constexpr std::uint8_t Attribute = 0xFF;  // {Axx}
inline constexpr std::uint8_t Cls = 0xFE;
inline constexpr std::uint8_t Home = 0xFD;
inline constexpr std::uint8_t NewLine = 0x0D;  // {NL}
inline constexpr std::uint8_t Down = 0xEC;
inline constexpr std::uint8_t Up = 0xED;
inline constexpr std::uint8_t Left = 0xEA;
inline constexpr std::uint8_t Right = 0xEB;
inline constexpr std::uint8_t Keep = 0xFC;
inline constexpr std::uint8_t End = 0x00;
}  // namespace control

namespace detail {

template <std::size_t N>
struct TextLiteral {
  char chars[N]{};
  consteval TextLiteral(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
  }
};

// Called only for a malformed literal: as it is not constexpr, the literal does not compile.
inline void malformed_inline_text() {}

consteval std::uint8_t hex_digit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  malformed_inline_text();
  return 0;
}

template <std::size_t N>
struct ParsedText {
  std::array<std::uint8_t, N> bytes{};
  std::size_t size = 0;
};

consteval bool token_is(const char* token, std::size_t length, const char* name) {
  std::size_t i = 0;
  for (; name[i] != '\0'; ++i) {
    if (i >= length || token[i] != name[i]) return false;
  }
  return i == length;
}

template <std::size_t N>
consteval ParsedText<N> parse_inline_text(const TextLiteral<N>& literal) {
  ParsedText<N> out;
  const char* s = literal.chars;
  const std::size_t length = N - 1;  // without the literal's own zero
  auto add = [&out](std::uint8_t byte) { out.bytes[out.size++] = byte; };
  for (std::size_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c != '{') {
      if (c < 0x20 || c >= 0x7F) malformed_inline_text();
      add(c);
      continue;
    }
    std::size_t close = i + 1;
    while (close < length && s[close] != '}') ++close;
    if (close >= length) malformed_inline_text();
    const char* token = s + i + 1;
    const std::size_t token_length = close - i - 1;
    if (token_is(token, token_length, "CLS")) {
      add(control::Cls);
    } else if (token_is(token, token_length, "HOME")) {
      add(control::Home);
    } else if (token_is(token, token_length, "NL")) {
      add(control::NewLine);
    } else if (token_is(token, token_length, "DOWN")) {
      add(control::Down);
    } else if (token_is(token, token_length, "UP")) {
      add(control::Up);
    } else if (token_is(token, token_length, "LEFT")) {
      add(control::Left);
    } else if (token_is(token, token_length, "RIGHT")) {
      add(control::Right);
    } else if (token_is(token, token_length, "KEEP")) {
      add(control::Keep);
    } else if (token_length == 3 && token[0] == 'A') {
      add(control::Attribute);
      add(static_cast<std::uint8_t>(hex_digit(token[1]) * 16 + hex_digit(token[2])));
    } else if (token_length == 2) {
      add(static_cast<std::uint8_t>(hex_digit(token[0]) * 16 + hex_digit(token[1])));
    } else {
      malformed_inline_text();
    }
    i = close;
  }
  return out;
}

template <TextLiteral Literal>
inline constexpr ParsedText<sizeof(Literal.chars)> parsed_text = parse_inline_text(Literal);

}  // namespace detail

namespace literals {
template <detail::TextLiteral Literal>
constexpr InlineText operator""_text() {
  const auto& parsed = detail::parsed_text<Literal>;
  return InlineText(parsed.bytes.data(), parsed.size);
}
}  // namespace literals

}  // namespace console
