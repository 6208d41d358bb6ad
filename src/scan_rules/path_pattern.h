// Shell-style patterns over paths relative to the scanned tree, with '/' between names:
//   *       any run of characters within one name
//   ?       one character (a whole UTF-8 sequence where the name holds one)
//   [...]   one character of a class: a-z ranges, [!...] or [^...] for the others; a ']'
//           right after the opening bracket (or its '!') belongs to the class
//   \c      the character c itself
//   **      as a whole name: any number of names, so a/**/b matches a/b and a/x/y/b; at the end
//           (a/**) everything below a, not a itself
// A '[' without its ']' stands for itself. A leading dot is not special.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scan_rules {

// One name against a pattern for one name (no '/' in either); "**" there is "*".
bool name_matches(std::string_view pattern, std::string_view name);

class PathPattern {
 public:
  // `pattern` without a leading or trailing '/'; empty names ("a//b") are dropped.
  explicit PathPattern(std::string_view pattern);
  // `path`: names separated by single '/', no leading or trailing '/'.
  bool matches(std::string_view path) const;

 private:
  struct Part {
    std::string pattern;
    bool any_names = false;  // "**": any number of names
  };
  std::vector<Part> parts_;
};

}  // namespace scan_rules
