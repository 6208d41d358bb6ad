// The JSON Lines and list writers over arbitrary listing text: every JSON line is one valid
// JSON object in UTF-8 with nothing but its LF unescaped below 20h, and every list line is
// UTF-8 without control bytes, whatever the location and file lines hold.
//
// Input: a byte choosing the change and the item type, then the location, the older line and
// the newer line, separated by LF bytes.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/json_lines.h"
#include "commands/list_lines.h"
#include "cp437/cp437.h"
#include "fuzz_support.h"

namespace {

bool is_utf8(std::string_view text) {
  while (!text.empty()) {
    const cp437::Utf8Char c = cp437::decode_utf8(text);
    if (c.status != cp437::Utf8Status::Valid) return false;
    text.remove_prefix(c.length);
  }
  return true;
}

// A recursive-descent check of the JSON grammar (RFC 8259), for the values the writer uses.
class JsonCheck {
 public:
  explicit JsonCheck(std::string_view text) : text_(text) {}
  bool whole_object() { return object() && at_ == text_.size(); }

 private:
  bool peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
  bool take(char c) {
    if (!peek(c)) return false;
    ++at_;
    return true;
  }
  bool literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool string() {
    if (!take('"')) return false;
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') continue;
      if (at_ >= text_.size()) return false;
      const char e = text_[at_++];
      if (e == 'u') {
        for (int i = 0; i < 4; ++i, ++at_) {
          if (at_ >= text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[at_]))) {
            return false;
          }
        }
      } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
        return false;
      }
    }
    return false;
  }
  bool number() {
    take('-');
    const std::size_t digits = at_;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    if (at_ == digits) return false;
    return text_[digits] != '0' || at_ == digits + 1;
  }
  bool value() {
    if (peek('"')) return string();
    if (peek('{')) return object();
    if (peek('n')) return literal("null");
    return number();
  }
  bool object() {
    if (!take('{')) return false;
    if (take('}')) return true;
    do {
      if (!string() || !take(':') || !value()) return false;
    } while (take(','));
    return take('}');
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

std::span<const std::uint8_t> next_piece(std::span<const std::uint8_t>& rest) {
  const auto lf = std::find(rest.begin(), rest.end(), std::uint8_t{'\n'});
  const auto piece = rest.first(static_cast<std::size_t>(lf - rest.begin()));
  rest = lf == rest.end() ? rest.last(0) : rest.subspan(piece.size() + 1);
  return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t choice = in.byte();
  auto rest = in.rest();
  compare::ReportedItem item;
  item.change = static_cast<compare::Change>(choice % 3);
  item.type = (choice & 4) != 0 ? compare::ItemType::Location : compare::ItemType::File;
  item.location = next_piece(rest);
  item.older = next_piece(rest);
  item.newer = rest;
  item.size_difference = static_cast<std::int8_t>(choice);

  std::string json;
  commands::JsonLines().append(json, item);
  FUZZ_CHECK(!json.empty() && json.back() == '\n', "a JSON line ends in LF");
  json.pop_back();
  FUZZ_CHECK(is_utf8(json), "a JSON line is UTF-8");
  FUZZ_CHECK(JsonCheck(json).whole_object(), "a JSON line is one JSON object");

  std::string list;
  commands::ListLines().append(list, item);
  FUZZ_CHECK(!list.empty() && list.back() == '\n', "a list line ends in LF");
  list.pop_back();
  FUZZ_CHECK(is_utf8(list), "a list line is UTF-8");
  FUZZ_CHECK(std::none_of(list.begin(), list.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }),
             "a list line holds no control byte");
  return 0;
}
