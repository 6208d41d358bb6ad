// What the user asked to leave out of the listing (--exclude, --exclude-from).
//
// A pattern without a '/' is matched against the name of every entry, at any depth; one with a
// '/' against the entry's whole path from the tree's root (a leading '/' only says so). A
// trailing '/' makes a pattern match directories only. A directory that matches is not entered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scan_rules/path_pattern.h"

namespace scan_rules {

class ExcludeRules {
 public:
  // False when the pattern names nothing (empty, or only slashes); nothing is added then.
  bool add(std::string_view pattern);
  // Adds the patterns of a pattern file: one a line; blanks and tabs around a pattern are
  // dropped (write "\ " or "[ ]" for a blank at its end), as is a CR before the line end;
  // empty lines and lines whose first character is '#' are skipped. Throws FatalError when
  // the file cannot be read or holds a pattern that names nothing.
  void add_file(const std::string& path);

  bool empty() const { return rules_.empty(); }
  // Some pattern matches whole paths: excludes() then needs `path`.
  bool uses_paths() const { return uses_paths_; }
  // Some pattern matches directories only: excludes() then needs to know the entry's kind.
  bool uses_kind() const { return uses_kind_; }

  // `path` is the entry's path from the tree's root, `name` its last part.
  bool excludes(std::string_view path, std::string_view name, bool is_directory) const;

 private:
  struct Rule {
    PathPattern pattern;
    std::string name_pattern;  // for a rule without '/'
    bool whole_path;
    bool directories_only;
  };
  std::vector<Rule> rules_;
  bool uses_paths_ = false;
  bool uses_kind_ = false;
};

// Whether `pattern` names something (see ExcludeRules::add).
bool is_usable_pattern(std::string_view pattern);

}  // namespace scan_rules
