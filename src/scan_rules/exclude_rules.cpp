/*
 * Keeps the exclusion rules and tests entries against them. add() reduces a pattern to its text
 * and two flags, add_file() feeds it line by line from a file read whole into memory, and
 * excludes() stops at the first rule that matches. Rules only exclude, so their order does not
 * change the answer.
 */
#include "scan_rules/exclude_rules.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "scan_listing/listing_file.h"

namespace scan_rules {
namespace {

// A pattern file is a short list; anything larger is not one (a device, a wrong name).
constexpr std::size_t MaxPatternFile = 1 << 20;

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view line) {
  // The CR goes first, as it would otherwise hide the blanks before it.
  if (line.ends_with('\r')) line.remove_suffix(1);
  while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
  // A blank that a backslash quotes belongs to the pattern.
  while (!line.empty() && is_blank(line.back()) &&
         !(line.size() >= 2 && line[line.size() - 2] == '\\')) {
    line.remove_suffix(1);
  }
  return line;
}

std::string read_pattern_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    throw scan_listing::FatalError("cannot read pattern file '" + path +
                                   "': " + std::strerror(errno));
  }
  std::string text;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // close() may change errno, so the cause is saved first.
      const int error = errno;
      ::close(fd);
      throw scan_listing::FatalError("cannot read pattern file '" + path +
                                     "': " + std::strerror(error));
    }
    text.append(chunk, static_cast<std::size_t>(n));
    // Checked while reading, so that an endless device stops too.
    if (text.size() > MaxPatternFile) {
      ::close(fd);
      throw scan_listing::FatalError("pattern file '" + path + "' is too large (over 1 MiB)");
    }
  }
  ::close(fd);
  return text;
}

}  // namespace

bool is_usable_pattern(std::string_view pattern) {
  return pattern.find_first_not_of('/') != std::string_view::npos;
}

bool ExcludeRules::add(std::string_view pattern) {
  if (!is_usable_pattern(pattern)) return false;
  // The order matters: trailing slashes are noted and removed before the search for '/', so
  // "build/" still matches by name, while leading ones stay until after it, so "/build" becomes a
  // whole-path rule.
  const bool directories_only = pattern.ends_with('/');
  while (pattern.ends_with('/')) pattern.remove_suffix(1);
  const bool whole_path = pattern.find('/') != std::string_view::npos;
  while (pattern.starts_with('/')) pattern.remove_prefix(1);
  // The rule keeps its own copy of the text, since add_file() passes views into a buffer that ends
  // with that call.
  rules_.push_back({PathPattern(pattern), std::string(pattern), whole_path, directories_only});
  uses_paths_ = uses_paths_ || whole_path;
  uses_kind_ = uses_kind_ || directories_only;
  return true;
}

void ExcludeRules::add_file(const std::string& path) {
  const std::string text = read_pattern_file(path);
  std::size_t at = 0;
  std::size_t line_number = 0;
  while (at < text.size()) {
    const std::size_t lf = text.find('\n', at);
    // A last line without a line feed runs to the end of the text.
    const std::size_t end = lf == std::string::npos ? text.size() : lf;
    const std::string_view line = trimmed(std::string_view(text).substr(at, end - at));
    at = end + 1;
    ++line_number;
    // A pattern that begins with '#' can be written "\#", as the backslash quotes it.
    if (line.empty() || line.front() == '#') continue;
    if (!add(line)) {
      throw scan_listing::FatalError("pattern file '" + path + "', line " +
                                     std::to_string(line_number) + ": the pattern names nothing");
    }
  }
}

bool ExcludeRules::excludes(std::string_view path, std::string_view name, bool is_directory) const {
  for (const Rule& rule : rules_) {
    if (rule.directories_only && !is_directory) continue;
    if (rule.whole_path ? rule.pattern.matches(path) : name_matches(rule.name_pattern, name)) {
      return true;
    }
  }
  return false;
}

}  // namespace scan_rules
