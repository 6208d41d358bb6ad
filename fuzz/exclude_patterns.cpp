// SCANTREE's exclude patterns over arbitrary patterns and paths: no input may crash, read out
// of bounds or take long, and what must match does.
//
// Input: the pattern, a zero byte, then the path (names separated by '/').
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "scan_rules/exclude_rules.h"
#include "scan_rules/path_pattern.h"

namespace {

// The path as a pattern that matches exactly it.
std::string literal(std::string_view path) {
  std::string pattern;
  for (const char c : path) {
    if (c == '*' || c == '?' || c == '[' || c == '\\') pattern.push_back('\\');
    pattern.push_back(c);
  }
  return pattern;
}

// Names separated by single '/', none empty: the paths the scan matches.
std::string normalised(std::string_view path) {
  std::string out;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    if (end > at) {
      if (!out.empty()) out.push_back('/');
      out.append(path.substr(at, end - at));
    }
    at = end + 1;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  const std::string_view pattern = input.substr(0, zero);
  const std::string path =
      normalised(zero == std::string_view::npos ? std::string_view{} : input.substr(zero + 1));
  const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);

  scan_rules::ExcludeRules rules;
  if (rules.add(pattern)) {
    rules.excludes(path, name, false);
    rules.excludes(path, name, true);
  }
  scan_rules::name_matches(pattern, name);
  scan_rules::PathPattern(pattern).matches(path);

  if (path.empty()) return 0;
  FUZZ_CHECK(scan_rules::PathPattern(literal(path)).matches(path), "a path matches itself");
  FUZZ_CHECK(scan_rules::PathPattern("**/" + literal(path)).matches(path),
             "a leading ** matches no names");
  FUZZ_CHECK(scan_rules::PathPattern("x/**/" + literal(path)).matches("x/y/" + path),
             "** matches a name");
  FUZZ_CHECK(scan_rules::PathPattern("**").matches(path), "** matches every path");
  FUZZ_CHECK(scan_rules::name_matches("*", name), "* matches every name");
  FUZZ_CHECK(scan_rules::name_matches(literal(name), name), "a name matches itself");
  FUZZ_CHECK(!scan_rules::PathPattern(literal(path) + "/**").matches(path),
             "a trailing ** matches only what is below");
  return 0;
}
