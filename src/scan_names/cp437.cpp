/*
 * Each name is walked once from left to right and appended to the caller's string, with what the
 * code page lacks spelled out as an escape. The listed form runs that same conversion first and
 * then judges the bytes it wrote, not the original name. Cutting works on a finished line and
 * relies on the escapes having exactly the shape written here.
 */
#include "scan_names/cp437.h"

#include <cstdint>

#include "cp437/cp437.h"
#include "cp437/listing_fields.h"
#include "cp437/listing_text.h"

namespace scan_names {
namespace {

void append_escape(std::string& out, char32_t code_point) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  out.append(cp437::EscapeStart);
  // The starting shift sets the digit count: 2603h starts at 12 and gives four digits, 1F600h
  // starts at 16 and gives five.
  int shift = code_point > 0xFFFFF ? 20 : code_point > 0xFFFF ? 16 : 12;
  for (; shift >= 0; shift -= 4) out.push_back(Hex[(code_point >> shift) & 0xF]);
  out.push_back('}');
}

bool looks_like_a_field(std::string_view word) {
  return word == "-" || cp437::is_digest_field(word) || cp437::is_attributes_field(word);
}

}  // namespace

void append_cp437(std::string& out, std::string_view name) {
  std::size_t i = 0;
  while (i < name.size()) {
    const auto b = static_cast<std::uint8_t>(name[i]);
    if (b < 0x80) {
      if (b < 0x20 || b == 0x7F) {
        out.push_back(UnsafeByte);
      } else if (b == '\\' || (b == '{' && name.substr(i).starts_with(cp437::EscapeStart))) {
        // A '{' not followed by "U+" stays as it is, since it cannot be mistaken for an escape.
        append_escape(out, b);
      } else {
        out.push_back(static_cast<char>(b));
      }
      ++i;
      continue;
    }
    const cp437::Utf8Char c = cp437::decode_utf8(name.substr(i));
    if (c.status != cp437::Utf8Status::Valid) {
      append_escape(out, cp437::RawByteBase + b);
    } else if (const auto byte = cp437::high_byte(c.code_point)) {
      out.push_back(static_cast<char>(*byte));
    } else {
      append_escape(out, c.code_point);
    }
    i += c.length;
  }
}

void append_listed_name(std::string& out, std::string_view name) {
  const std::size_t start = out.size();
  append_cp437(out, name);
  const std::string_view written = std::string_view(out).substr(start);
  if (!looks_like_a_field(written.substr(0, written.find(' ')))) return;
  // Every character of those forms is ASCII, written as itself.
  const char first = out[start];
  // Built apart from `out`, whose first character it then replaces: "- notes" becomes "{U+002D}
  // notes".
  std::string escape;
  append_escape(escape, static_cast<unsigned char>(first));
  out.replace(start, 1, escape);
}

void cut_line(std::string& line, std::size_t start, std::size_t length) {
  if (line.size() - start <= length) return;
  const std::size_t end = start + length;
  // No '{' stands inside a form, and a literal "{U+" is itself one: the last '{' before the
  // cut starts the only form the cut can break.
  const std::size_t brace = line.rfind('{', end - 1);
  // With start 0 and length 10, "ABCDE{U+2603}" has its '{' at 5 and its '}' at 12, past the cut,
  // so "ABCDE" remains.
  const bool broken = brace != std::string::npos && brace >= start &&
                      line.compare(brace, cp437::EscapeStart.size(), cp437::EscapeStart) == 0 &&
                      line.find('}', brace) >= end;
  line.resize(broken ? brace : end);
}

}  // namespace scan_names
