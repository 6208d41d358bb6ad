// The command line of scantree.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace scantree {

inline constexpr const char* DefaultListing = "DIR_FILS.LST";

struct Options {
  std::string directory = ".";
  std::string output = DefaultListing;
  bool cross_filesystems = false;
  bool quiet = false;
  bool digest = false;       // a content digest on every file line
  bool attributes = false;   // MODE,OWNER,GROUP on every file line
  std::string names_from;    // the previous snapshot whose keys files keep; empty: the newest
                             // DD*.REF beside the listing
  bool fresh_names = false;  // keys by the rules alone, from no previous snapshot
  std::vector<std::string> excludes;       // patterns of what to leave out
  std::vector<std::string> exclude_files;  // files of such patterns
};

// Exit statuses.
inline constexpr int ExitListed = 0;
inline constexpr int ExitListedWithWarnings = 1;
inline constexpr int ExitFailed = 2;

struct ParsedCommandLine {
  Options options;
  // Set when the program is done already: --help, --version (0) or a usage error (2); the text
  // for stdout or stderr has been printed.
  std::optional<int> exit_status;
};

// `args` without the program name.
ParsedCommandLine parse_command_line(std::span<const char* const> args);

std::string help_text();
std::string version_text();

}  // namespace scantree
