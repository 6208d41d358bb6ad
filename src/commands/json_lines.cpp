/*
 * Turns reported items into lines of JSON, appended to the caller's string. For each item the
 * strings of its location are brought up to date first, then the fields parsed from its line are
 * written around them. Text from the listing is decoded and escaped on its way out, whether it
 * comes straight from a line or was put together in scratch_. That buffer is shared by the steps,
 * so its content holds only until the next one clears it.
 */
#include "commands/json_lines.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "commands/host_path.h"
#include "commands/item_text.h"
#include "cp437/cp437.h"
#include "cp437/listing_text.h"

namespace commands {
namespace {

constexpr char HexDigits[] = "0123456789abcdef";

void append_escape(std::string& out, char32_t unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(HexDigits[(unit >> shift) & 0xF]);
}

// Bytes that stand for themselves in a JSON string: printable ASCII but the quote, the
// backslash and the brace that may begin a {U+XXXX}.
constexpr auto PlainBytes = [] {
  std::array<bool, 256> plain{};
  for (int byte = 0x20; byte < 0x7F; ++byte)
    plain[byte] = byte != '"' && byte != '\\' && byte != '{';
  return plain;
}();

template <typename Number>
void append_number(std::string& out, Number value) {
  // A 64-bit integer takes at most 20 characters, sign included, so the conversion cannot run out
  // of room and its error code is not looked at.
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

// Begins with a comma, so it must follow another member of the object. A date or time the line
// lacks is written as null, while an empty digest or absent attributes leave their members out.
void append_side(std::string& out, const char* key, const FileLineFields& fields) {
  out += ",\"";
  out += key;
  out += "\":{\"size\":";
  append_number(out, fields.size);
  out += ",\"date\":";
  if (const auto& date = fields.date) {
    out.push_back('"');
    append_date(out, *date);
    out.push_back('"');
  } else {
    out += "null";
  }
  out += ",\"time\":";
  if (const auto& time = fields.time) {
    out.push_back('"');
    append_time(out, *time);
    out.push_back('"');
  } else {
    out += "null";
  }
  if (!fields.digest.empty()) {
    out += ",\"digest\":";
    append_json_text(out, fields.digest);
  }
  if (const auto& attributes = fields.attributes) {
    out += ",\"mode\":";
    append_json_text(out, attributes->mode);
    out += ",\"owner\":";
    append_json_text(out, attributes->owner);
    out += ",\"group\":";
    append_json_text(out, attributes->group);
  }
  out.push_back('}');
}

// The characters of listing text as a JSON string holds them, without the quotes.
void append_json_chars(std::string& out, Text text) {
  while (!text.empty()) {
    std::size_t plain = 0;
    while (plain < text.size() && PlainBytes[text[plain]]) ++plain;
    // The run of plain bytes is copied in one piece; it may be empty, when the text begins with a
    // byte that needs decoding.
    out.append(reinterpret_cast<const char*>(text.data()), plain);
    text = text.subspan(plain);
    if (text.empty()) break;
    const cp437::ListingChar c = cp437::next_listing_char(text);
    text = text.subspan(c.length);
    // Raw bytes are told apart first: their code_point is the byte itself, and the later branches
    // would take it for a character.
    if (c.raw_byte) {
      append_escape(out, cp437::RawByteBase + c.code_point);
    } else if (c.code_point == '"' || c.code_point == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c.code_point));
    } else if (is_control(c.code_point)) {
      append_escape(out, c.code_point);
    } else {
      cp437::append_utf8(out, c.code_point);
    }
  }
}

}  // namespace

void append_json_text(std::string& out, Text text) {
  out.push_back('"');
  append_json_chars(out, text);
  out.push_back('"');
}

void JsonLines::take_location(Text location) {
  // An empty location equals the initial location_, so the second test is needed to have its
  // strings made the first time. Once made, location_json_ has at least its two quotes.
  if (std::ranges::equal(location, as_text(location_)) && !location_json_.empty()) return;
  location_.assign(reinterpret_cast<const char*>(location.data()), location.size());
  location_json_.clear();
  append_json_text(location_json_, location);
  scratch_.clear();
  append_location_path(scratch_, location, PathEnd::Bare);
  path_json_.clear();
  append_json_text(path_json_, as_text(scratch_));
  scratch_.clear();
  append_location_path(scratch_, location, PathEnd::Separator);
  // Left without its closing quote: append() adds the file's name and then closes the string.
  files_json_ = "\"";
  append_json_chars(files_json_, as_text(scratch_));
}

void JsonLines::append(std::string& out, const compare::ReportedItem& item) {
  const bool file = item.type == compare::ItemType::File;
  // A changed file's path takes the newer line's name.
  const Text named_line = item.change == compare::Change::Missing ? item.older : item.newer;
  const FileLineFields named = file ? parse_file_line(named_line) : FileLineFields{};
  take_location(item.location);
  out += "{\"change\":\"";
  out += change_word(item.change);
  out += file ? "\",\"type\":\"file\",\"location\":" : "\",\"type\":\"location\",\"location\":";
  out += location_json_;
  out += ",\"path\":";
  if (!file) {
    out += path_json_;
    out += "}\n";
    return;
  }
  {
    scratch_.clear();
    // scratch_ holds the short name from here to the "name" member, so take_location(), which uses
    // the same buffer, has to run before.
    append_short_name(scratch_, named);
    out += files_json_;
    // The path ends in the long name where the line has one, else in the short name.
    append_json_chars(out, named.long_name ? *named.long_name : as_text(scratch_));
    out += "\",\"name\":";
    append_json_text(out, as_text(scratch_));
    out += ",\"long_name\":";
    if (named.long_name) {
      append_json_text(out, *named.long_name);
    } else {
      out += "null";
    }
    switch (item.change) {
      case compare::Change::New:
        append_side(out, "newer", named);
        break;
      case compare::Change::Missing:
        append_side(out, "older", named);
        break;
      case compare::Change::Changed:
        append_side(out, "older", parse_file_line(item.older));
        append_side(out, "newer", named);
        out += ",\"size_difference\":";
        append_number(out, item.size_difference);
        break;
    }
  }
  out += "}\n";
}

}  // namespace commands
