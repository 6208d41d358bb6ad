/*
 * Turns the words after the program name into one Invocation value for the caller to act on; a bad
 * word comes back as a UsageError instead of being printed here. The first word picks the path:
 * create and the three comparisons have split sort the rest and then check operands and values
 * themselves, while growth has a parser of its own, whose result is converted.
 */
#include "oneshot/command_line.h"

#include <charconv>
#include <string_view>
#include <type_traits>
#include <vector>

#include "commands/growth_options.h"

namespace oneshot {
namespace {

using Words = std::span<const char* const>;

UsageError unknown_option(std::string_view option) {
  return {"unknown option '" + std::string(option) + "'"};
}

// Options and operands of a command, options anywhere until "--".
struct Parsed {
  // Views into the argument words, not copies, so the words must outlive this struct.
  std::vector<std::string_view> operands;
  std::vector<std::pair<char, std::string_view>> options;  // letter, value
  std::optional<UsageError> error;
  bool help = false;
};

// `flags`: letters that stand alone; `valued`: letters that take a value (-oFILE or -o FILE).
Parsed split(Words words, std::string_view flags, std::string_view valued) {
  Parsed parsed;
  bool options_end = false;
  for (std::size_t i = 0; i < words.size() && !parsed.error; ++i) {
    const std::string_view word = words[i];
    // A lone "-" and an empty word are shorter than two characters and count as operands.
    if (options_end || word.size() < 2 || word[0] != '-') {
      parsed.operands.push_back(word);
    } else if (word == "--") {
      options_end = true;
    } else if (word == "-h" || word == "--help") {
      // Reading goes on after a help request, and the callers look at the error first: "create -h
      // -x" is a usage error, "create -h name" shows the help.
      parsed.help = true;
    } else if (word.size() == 2 && flags.find(word[1]) != std::string_view::npos) {
      // A flag needs a word of its own: -fn is three characters long and f takes no value, so it
      // ends as an unknown option.
      parsed.options.emplace_back(word[1], std::string_view{});
    } else if (valued.find(word[1]) != std::string_view::npos) {
      if (word.size() > 2) {
        parsed.options.emplace_back(word[1], word.substr(2));
      } else if (i + 1 < words.size()) {
        // The next word is taken whatever it looks like, and the loop skips it: "-o --" makes "--"
        // the value and does not end the options.
        parsed.options.emplace_back(word[1], words[++i]);
      } else {
        parsed.error = UsageError{"option '" + std::string(word) + "' needs a value"};
      }
    } else {
      parsed.error = unknown_option(word);
    }
  }
  return parsed;
}

Invocation parse_create(Words words) {
  const Parsed parsed = split(words, "f", "n");
  if (parsed.error) return *parsed.error;
  if (parsed.help) return ShowHelp{};
  if (!parsed.operands.empty()) {
    return UsageError{"create takes no file names ('" + std::string(parsed.operands[0]) + "')"};
  }
  CreateCommand command;
  // Applied in the order given: of several -n the last one counts, but each has to be valid.
  for (const auto& [letter, value] : parsed.options) {
    if (letter == 'f') {
      command.replace = true;
      continue;
    }
    unsigned number = 0;
    // from_chars stops at the first character that is no digit, hence the test of the end: "12x"
    // stops after 12 and is refused. An empty value or one too large for unsigned sets the
    // failure; 70000 converts and then fails the range.
    const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (failure != std::errc{} || end != value.data() + value.size() || number < 1 ||
        number > 65535) {
      return UsageError{"-n takes a number from 1 to 65535, not '" + std::string(value) + "'"};
    }
    // The range test above makes this cast lossless. Without -n the number stays unset, and
    // run_create looks for a free one.
    command.number = static_cast<std::uint16_t>(number);
  }
  return command;
}

Invocation parse_compare(compare::CompareMode mode, std::string_view name, Words words) {
  const bool changed = mode == compare::CompareMode::Changed;
  // For changed, -l is not among the flags and so ends as an unknown option.
  const Parsed parsed = split(words, changed ? "" : "l", "o");
  if (parsed.error) return *parsed.error;
  if (parsed.help) return ShowHelp{};
  if (parsed.operands.size() != 2) {
    return UsageError{std::string(name) + " takes two files, OLDER and NEWER"};
  }
  CompareCommand command{mode, false, std::string(parsed.operands[0]),
                         std::string(parsed.operands[1])};
  for (const auto& [letter, value] : parsed.options) {
    if (letter == 'l') command.locations_only = true;
    if (letter == 'o') command.report = value;
  }
  // Reached without -o as well, so the field's default must not be empty. An empty word after -o
  // is what gives an empty name.
  if (command.report.empty()) return UsageError{"the report file name is empty"};
  return command;
}

Invocation parse_growth(Words words) {
  // The lambda spells out its return type because std::visit needs the same one for every
  // alternative.
  return std::visit(
      [](auto&& parsed) -> Invocation {
        using Parsed = std::decay_t<decltype(parsed)>;
        if constexpr (std::is_same_v<Parsed, commands::GrowthHelp>) {
          return ShowHelp{};
        } else if constexpr (std::is_same_v<Parsed, commands::GrowthUsageError>) {
          return UsageError{parsed.message};
        } else {
          return parsed;
        }
      },
      commands::parse_growth(words));
}

}  // namespace

// The words must not include the program's own name, since none at all means the full screen. A
// help option after a command is left to that command's parser.
Invocation parse_command_line(std::span<const char* const> args) {
  if (args.empty()) return FullScreen{};
  const std::string_view first = args[0];
  const Words rest = args.subspan(1);
  if (first == "-h" || first == "--help") return ShowHelp{};
  if (first == "-V" || first == "--version") return ShowVersion{};
  if (first == "create") return parse_create(rest);
  if (first == "new") return parse_compare(compare::CompareMode::New, first, rest);
  if (first == "missing") return parse_compare(compare::CompareMode::Missing, first, rest);
  if (first == "changed") return parse_compare(compare::CompareMode::Changed, first, rest);
  if (first == "growth") return parse_growth(rest);
  // Tested after the known options, so "-l new A B" is refused for its -l and not as an unknown
  // command.
  if (first.starts_with('-')) return unknown_option(first);
  return UsageError{"unknown command '" + std::string(first) + "'"};
}

std::string usage_text() {
  return "Usage: driftdet [create [-n N] [-f] | new|missing|changed [-l] OLDER NEWER "
         "[-o REPORT]\n"
         "                | growth [-d DEPTH] [-n TOP] [--format text|json] OLDER NEWER "
         "[-o FILE]]\n";
}

// Nothing ties this text to the parsers: an option or limit changed there must be changed here and
// in usage_text by hand.
std::string help_text() {
  return "Usage: driftdet\n"
         "       driftdet create [-n N] [-f]\n"
         "       driftdet new|missing|changed [-l] OLDER NEWER [-o REPORT]\n"
         "       driftdet growth [-d DEPTH] [-n TOP] [--format text|json] OLDER NEWER "
         "[-o FILE]\n"
         "Without arguments: the full-screen program, in the current directory.\n"
         "\n"
         "  create   turn DIR_FILS.LST of the current directory into DDn.REF (the C command)\n"
         "           and print its name; the listing is deleted\n"
         "    -n N   the number n (default: the lowest whose DDn.REF does not exist)\n"
         "    -f     replace an existing DDn.REF\n"
         "  new      locations and files in NEWER that OLDER lacks\n"
         "  missing  locations and files in OLDER that NEWER lacks\n"
         "    -l     locations only\n"
         "  changed  files in the same location of both with another size, date or time\n"
         "           OLDER and NEWER: listings or reference files, any paths\n"
         "    -o REPORT  write the report to REPORT (without -o, or with -o -: to standard\n"
         "               output)\n"
         "  growth   where the space went: per directory the bytes and files of its subtree\n"
         "           in both, and its new, missing and changed files; the top first, then\n"
         "           the drifted directories, largest difference first\n"
         "    -d, --depth DEPTH  directories at most DEPTH levels below the top (default:\n"
         "                       all)\n"
         "    -n, --top TOP      TOP directories after the top (default 20; 0: all)\n"
         "    --format F         text (a table, the default) or json (JSON Lines)\n"
         "    -o, --output FILE  write to FILE, whole or not at all (default: standard\n"
         "                       output)\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "\n"
         "The report holds exactly what the R command writes. The totals go to standard\n"
         "error. Exit status of new, missing, changed and growth: 0 nothing found (drifted),\n"
         "1 something found, 2 trouble (the message names the file); of create: 0 made,\n"
         "2 trouble.\n";
}

}  // namespace oneshot
