#include "scan_rules/path_pattern.h"

#include <cstdint>

#include "cp437/cp437.h"

namespace scan_rules {
namespace {

constexpr std::uint32_t NotUtf8 = 0x110000;  // plus the byte: a byte outside any UTF-8 sequence

struct Char {
  std::uint32_t code;
  std::size_t length;
};

// The character at `at`: a well-formed UTF-8 sequence (no overlong forms or surrogates), or
// else the single byte.
Char char_at(std::string_view text, std::size_t at) {
  const cp437::Utf8Char c = cp437::decode_utf8(text.substr(at));
  if (c.status != cp437::Utf8Status::Valid) {
    return {NotUtf8 + static_cast<unsigned char>(text[at]), 1};
  }
  return {c.code_point, c.length};
}

// A pattern character, with '\' taking the next one as it is.
Char pattern_char_at(std::string_view pattern, std::size_t at) {
  if (pattern[at] == '\\' && at + 1 < pattern.size()) {
    const Char c = char_at(pattern, at + 1);
    return {c.code, c.length + 1};
  }
  return char_at(pattern, at);
}

// Matches the class that opens at `at` ('[') against `c`. Answers false in `closed` when the
// class has no ']' (the '[' is then an ordinary character), else where the pattern goes on.
bool class_matches(std::string_view pattern, std::size_t at, std::uint32_t c, bool& closed,
                   std::size_t& after) {
  std::size_t p = at + 1;
  bool negated = false;
  if (p < pattern.size() && (pattern[p] == '!' || pattern[p] == '^')) {
    negated = true;
    ++p;
  }
  bool found = false;
  bool first = true;
  while (p < pattern.size()) {
    if (pattern[p] == ']' && !first) {
      closed = true;
      after = p + 1;
      return found != negated;
    }
    first = false;
    const Char low = pattern_char_at(pattern, p);
    p += low.length;
    std::uint32_t high = low.code;
    if (p + 1 < pattern.size() && pattern[p] == '-' && pattern[p + 1] != ']') {
      const Char end = pattern_char_at(pattern, p + 1);
      high = end.code;
      p += 1 + end.length;
    }
    if (c >= low.code && c <= high) found = true;
  }
  closed = false;
  return false;
}

// The next name of `path` starting at `at`: where it ends, and where the one after starts
// (past the end of `path` when there is none).
std::size_t name_end(std::string_view path, std::size_t at) {
  const std::size_t slash = path.find('/', at);
  return slash == std::string_view::npos ? path.size() : slash;
}

}  // namespace

bool name_matches(std::string_view pattern, std::string_view name) {
  // Greedy, going back only to the last '*': linear in practice, never worse than the product
  // of the two lengths.
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star_p = std::string_view::npos;
  std::size_t star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size()) {
      const char pc = pattern[p];
      if (pc == '*') {
        while (p < pattern.size() && pattern[p] == '*') ++p;
        star_p = p;
        star_n = n;
        continue;
      }
      const Char c = char_at(name, n);
      bool matched = false;
      std::size_t next_p = p;
      if (pc == '?') {
        matched = true;
        next_p = p + 1;
      } else {
        bool closed = false;
        if (pc == '[') matched = class_matches(pattern, p, c.code, closed, next_p);
        if (!closed) {
          const Char want = pattern_char_at(pattern, p);
          matched = want.code == c.code;
          next_p = p + want.length;
        }
      }
      if (matched) {
        p = next_p;
        n += c.length;
        continue;
      }
    }
    if (star_p == std::string_view::npos) return false;
    star_n += char_at(name, star_n).length;
    p = star_p;
    n = star_n;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

PathPattern::PathPattern(std::string_view pattern) {
  std::size_t at = 0;
  while (at <= pattern.size()) {
    const std::size_t end = name_end(pattern, at);
    const std::string_view part = pattern.substr(at, end - at);
    at = end + 1;
    if (part.empty()) continue;
    if (part == "**") {
      if (!parts_.empty() && parts_.back().any_names) continue;
      parts_.push_back({std::string(part), true});
    } else {
      parts_.push_back({std::string(part), false});
    }
  }
  // A final "**" stands for one name or more: what is below, not the directory itself.
  if (!parts_.empty() && parts_.back().any_names) parts_.insert(parts_.end() - 1, {"*", false});
}

bool PathPattern::matches(std::string_view path) const {
  // The same greedy walk as within a name, over whole names, with "**" as the star.
  std::size_t p = 0;
  std::size_t n = 0;  // start of the current name; past the end when all are used
  std::size_t star_p = std::string::npos;
  std::size_t star_n = 0;
  while (n <= path.size() && !path.empty()) {
    if (p < parts_.size() && parts_[p].any_names) {
      star_p = ++p;
      star_n = n;
      continue;
    }
    const std::size_t end = name_end(path, n);
    if (p < parts_.size() && name_matches(parts_[p].pattern, path.substr(n, end - n))) {
      ++p;
      n = end + 1;
      continue;
    }
    if (star_p == std::string::npos) return false;
    star_n = name_end(path, star_n) + 1;
    p = star_p;
    n = star_n;
  }
  while (p < parts_.size() && parts_[p].any_names) ++p;
  return p == parts_.size();
}

}  // namespace scan_rules
