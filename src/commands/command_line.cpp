/*
 * Turns the argument words into an Invocation: a command with its settings, a request for help,
 * the version or the full screen, or a UsageError with the message to show. parse_command_line
 * picks a parser by the first word alone; that parser has split() run getopt_long over the rest,
 * then checks the operand count and converts the option values. The parsers test split()'s error
 * before its help flag, and both before the operands. Nothing here opens a file or prints: the
 * usage and help texts are returned as strings.
 */
#include "commands/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "pc/option_words.h"

namespace commands {
namespace {

using Words = std::span<const char* const>;

UsageError unknown_option(std::string_view option) {
  return {"unknown option '" + std::string(option) + "'"};
}

// Options and operands of a command.
struct Parsed {
  std::vector<std::string_view> operands;
  // In the order given, so a repeated option is settled by its last value; the value is empty for
  // an option that takes none.
  std::vector<std::pair<char, std::string_view>> options;  // letter, value
  // When set, split() stopped at the first bad option, so the options hold just those before it
  // and the callers must not use the rest.
  std::optional<UsageError> error;
  // Does not end the parsing: create -h -x still reports -x as unknown.
  bool help = false;
};

// The options as getopt_long takes them: bundled letters (-lo FILE), a value joined or apart
// (-oFILE, -o FILE, --output=FILE, --output FILE), options anywhere until "--". `letters` is
// getopt's option string without -h; `names` are the long forms, -h's added here.
Parsed split(Words words, std::string_view letters, std::vector<option> names) {
  names.push_back({"help", no_argument, nullptr, 'h'});
  names.push_back({});
  // A leading ':' tells a missing value from an unknown letter; getopt says nothing itself.
  const std::string optstring = ":h" + std::string(letters);
  pc::OptionWords argv("driftdet", words);
  const int argc = argv.argc();
  Parsed parsed;
  // Gives the full long form for a letter, even where the user typed a shortened one that
  // getopt_long accepts, or an empty string where the letter has no long form.
  const auto long_name = [&](int letter) {
    for (const option& name : names) {
      if (name.name != nullptr && name.val == letter) return "--" + std::string(name.name);
    }
    return std::string{};
  };
  // getopt_long keeps its place in the globals optind, optopt and optarg, so two threads must not
  // be in split() at once.
  for (;;) {
    const int letter = getopt_long(argc, argv.argv(), optstring.c_str(), names.data(), nullptr);
    if (letter == -1) break;
    const std::string short_form{'-', static_cast<char>(optopt)};
    if (letter == '?') {
      // An unknown long option leaves no letter; a known letter here is a long option given
      // a value it does not take, as a letter alone never is.
      if (optopt == 0) {
        // optind already stands behind the bad word, hence the step back. From --colour=red the
        // message names --colour.
        const std::string_view word = argv[optind - 1];
        parsed.error = unknown_option(word.substr(0, word.find('=')));
      } else if (const std::string name = long_name(optopt); !name.empty()) {
        parsed.error = UsageError{"option '" + name + "' takes no value"};
      } else {
        parsed.error = unknown_option(short_form);
      }
      break;
    }
    if (letter == ':') {
      // Only the last word can lack its value.
      const bool long_form = std::string_view(argv[argc - 1]).starts_with("--");
      // A final -lo without a file name is reported as -o, and a final --out as --output.
      parsed.error =
          UsageError{"option '" + (long_form ? long_name(optopt) : short_form) + "' needs a value"};
      break;
    }
    if (letter == 'h') {
      parsed.help = true;
      continue;
    }
    parsed.options.emplace_back(static_cast<char>(letter),
                                optarg != nullptr ? std::string_view(optarg) : std::string_view{});
  }
  // Once getopt_long has returned -1 it has moved the operands behind the options, so they stand
  // from optind on in the order they were typed.
  for (int i = std::min(optind, argc); i < argc; ++i) parsed.operands.emplace_back(argv[i]);
  return parsed;
}

Invocation parse_create(Words words) {
  const Parsed parsed = split(
      words,
      "fn:", {{"force", no_argument, nullptr, 'f'}, {"number", required_argument, nullptr, 'n'}});
  if (parsed.error) return *parsed.error;
  if (parsed.help) return ShowHelp{};
  if (!parsed.operands.empty()) {
    return UsageError{"create takes no file names ('" + std::string(parsed.operands[0]) + "')"};
  }
  CreateCommand command;
  for (const auto& [letter, value] : parsed.options) {
    if (letter == 'f') {
      command.replace = true;
      continue;
    }
    // The whole value must be digits: 12x stops before the x, and -3 or an empty value fails at
    // once, as from_chars takes no sign for an unsigned number. The range is tested before the
    // cast to sixteen bits, where 65537 would turn into 1.
    unsigned number = 0;
    const auto [end, failure] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (failure != std::errc{} || end != value.data() + value.size() || number < 1 ||
        number > 65535) {
      return UsageError{"-n takes a number from 1 to 65535, not '" + std::string(value) + "'"};
    }
    command.number = static_cast<std::uint16_t>(number);
  }
  return command;
}

// --format has no letter of its own: a code that no letter has stands for it, so that -F is
// an unknown option and not --format.
constexpr char FormatOption = 0x01;

// Matches whole words in lower case only; anything else gives nullopt, which parse_compare turns
// into a usage error.
std::optional<Format> format_named(std::string_view name) {
  if (name == "report") return Format::Report;
  if (name == "json") return Format::Json;
  if (name == "list") return Format::List;
  return std::nullopt;
}

// `every_run`: compare, whose runs have -l as New and Missing have it.
Invocation parse_compare(data_area::CompareMode mode, std::string_view name, Words words,
                         bool every_run = false) {
  // The changed command has no locations-only form, so -l and --locations-only are left out of
  // both its tables and end as unknown options. compare passes New as its mode and keeps them, as
  // every_run is set.
  const bool changed = !every_run && mode == data_area::CompareMode::Changed;
  std::vector<option> names{{"output", required_argument, nullptr, 'o'},
                            {"format", required_argument, nullptr, FormatOption}};
  if (!changed) names.push_back({"locations-only", no_argument, nullptr, 'l'});
  const Parsed parsed = split(words, changed ? "o:" : "lo:", std::move(names));
  if (parsed.error) return *parsed.error;
  if (parsed.help) return ShowHelp{};
  if (parsed.operands.size() != 2) {
    return UsageError{std::string(name) + " takes two files, OLDER and NEWER"};
  }
  CompareCommand command{mode, false, std::string(parsed.operands[0]),
                         std::string(parsed.operands[1])};
  command.every_run = every_run;
  for (const auto& [letter, value] : parsed.options) {
    if (letter == 'l') command.locations_only = true;
    if (letter == 'o') command.report = value;
    if (letter == FormatOption) {
      const std::optional<Format> format = format_named(value);
      if (!format) {
        return UsageError{"--format takes report, json or list, not '" + std::string(value) + "'"};
      }
      command.format = *format;
    }
  }
  // Catches --output= and -o with an empty word. The default for report has to be non-empty, or
  // each run without -o would end here.
  if (command.report.empty()) return UsageError{"the report file name is empty"};
  return command;
}

// A count of levels or rows; none for anything but decimal digits.
std::optional<std::uint32_t> count_of(std::string_view text) {
  // Zero is accepted. 5k fails because the k is left over, and 4294967296 because it does not fit
  // 32 bits.
  std::uint32_t value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || failure != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Follows the same steps as parse_compare, but depth and top go through count_of, and --format
// knows text and json only.
Invocation parse_growth(Words words) {
  const Parsed parsed = split(words, "d:n:o:",
                              {{"depth", required_argument, nullptr, 'd'},
                               {"top", required_argument, nullptr, 'n'},
                               {"format", required_argument, nullptr, FormatOption},
                               {"output", required_argument, nullptr, 'o'}});
  if (parsed.error) return *parsed.error;
  if (parsed.help) return ShowHelp{};
  if (parsed.operands.size() != 2) return UsageError{"growth takes two files, OLDER and NEWER"};
  GrowthCommand command;
  command.older = parsed.operands[0];
  command.newer = parsed.operands[1];
  for (const auto& [letter, value] : parsed.options) {
    const std::string text(value);
    if (letter == 'd') {
      const auto depth = count_of(value);
      if (!depth) return UsageError{"-d takes a number of levels, not '" + text + "'"};
      command.options.depth = *depth;
    } else if (letter == 'n') {
      const auto top = count_of(value);
      if (!top) return UsageError{"-n takes a number of rows, not '" + text + "'"};
      command.options.top = *top;
    } else if (letter == 'o') {
      command.output = text;
    } else if (value == "text" || value == "json") {
      // Only --format is left at this point, as d, n and o were taken above. A new option needs
      // its branch before this one, or its value would be read as a format.
      command.format = value == "json" ? GrowthFormat::Json : GrowthFormat::Text;
    } else {
      return UsageError{"--format takes text or json, not '" + text + "'"};
    }
  }
  if (command.output.empty()) return UsageError{"the output file name is empty"};
  return command;
}

}  // namespace

// For compare the stored mode plays no part: every_run gives all three runs, or New and Missing
// with -l. The other commands give a list of their one mode.
std::vector<data_area::CompareMode> runs_of(const CompareCommand& command) {
  using data_area::CompareMode;
  if (!command.every_run) return {command.mode};
  if (command.locations_only) return {CompareMode::New, CompareMode::Missing};
  return {CompareMode::New, CompareMode::Missing, CompareMode::Changed};
}

// Expects the words after the program's name, so no words at all mean the full screen. Help and
// version are seen here only as the first word: new -h gets its help through split(), while new -V
// is an unknown option. An option before the command, as in -l new, is refused and not passed on.
Invocation parse_command_line(std::span<const char* const> args) {
  if (args.empty()) return FullScreen{};
  const std::string_view first = args[0];
  const Words rest = args.subspan(1);
  if (first == "-h" || first == "--help") return ShowHelp{};
  if (first == "-V" || first == "--version") return ShowVersion{};
  if (first == "create") return parse_create(rest);
  if (first == "new") return parse_compare(data_area::CompareMode::New, first, rest);
  if (first == "missing") return parse_compare(data_area::CompareMode::Missing, first, rest);
  if (first == "changed") return parse_compare(data_area::CompareMode::Changed, first, rest);
  if (first == "compare") return parse_compare(data_area::CompareMode::New, first, rest, true);
  if (first == "growth") return parse_growth(rest);
  if (first.starts_with('-')) return unknown_option(first);
  return UsageError{"unknown command '" + std::string(first) + "'"};
}

// The short synopsis, kept by hand beside help_text(): a new command or option has to be added to
// both.
std::string usage_text() {
  return "Usage: driftdet [create [-n N] [-f] | new|missing|changed|compare [-l] [--format F] "
         "OLDER NEWER [-o REPORT]\n"
         "                | growth [-d DEPTH] [-n TOP] [--format text|json] OLDER NEWER "
         "[-o FILE]]\n";
}

// One string joined from adjacent literals, so each printed line needs its own \n. Nothing derives
// it from the parsers: the format names repeat those in format_named and parse_growth, and the
// default of 20 rows repeats a value that is not set here, so a change to either must be carried
// over.
std::string help_text() {
  return "Usage: driftdet\n"
         "       driftdet create [-n N] [-f]\n"
         "       driftdet new|missing|changed|compare [-l] [--format F] OLDER NEWER [-o REPORT]\n"
         "       driftdet growth [-d DEPTH] [-n TOP] [--format text|json] OLDER NEWER "
         "[-o FILE]\n"
         "Without arguments: the full-screen program, in the current directory.\n"
         "\n"
         "  create   turn DIR_FILS.LST of the current directory into DDn.REF (the C command)\n"
         "           and print its name; the listing is deleted\n"
         "    -n, --number=N  the number n (default: the lowest whose DDn.REF does not exist)\n"
         "    -f, --force     replace an existing DDn.REF\n"
         "  new      locations and files in NEWER that OLDER lacks\n"
         "  missing  locations and files in OLDER that NEWER lacks\n"
         "    -l, --locations-only  locations only\n"
         "  changed  files in the same location of both with another size, date or time\n"
         "  compare  new, missing and changed one after another (with -l: new and missing,\n"
         "           locations only)\n"
         "           OLDER and NEWER: listings or reference files, any paths\n"
         "    -o, --output=REPORT  write the report to REPORT (without it, or with -o -: to\n"
         "                         standard output)\n"
         "    --format=F  report (the default: what the R command writes), json (JSON Lines,\n"
         "                one object per item, with the real names) or list (a line per item\n"
         "                for people: change, date and time, size, difference, path)\n"
         "  growth   where the space went: per directory the bytes and files of its subtree\n"
         "           in both, and its new, missing and changed files; the top first, then\n"
         "           the drifted directories, largest difference first\n"
         "    -d, --depth=DEPTH  directories at most DEPTH levels below the top (default:\n"
         "                       all)\n"
         "    -n, --top=TOP      TOP directories after the top (default 20; 0: all)\n"
         "    --format=F         text (a table, the default) or json (JSON Lines)\n"
         "    -o, --output=FILE  write to FILE, whole or not at all (default: standard\n"
         "                       output)\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "\n"
         "Short options may be bundled (-lo REPORT); a value follows its option joined or as the\n"
         "next word (-oREPORT, --output REPORT); options go before, between or after the files,\n"
         "and -- ends them.\n"
         "\n"
         "The totals go to standard error, a line for each run. Exit status of the\n"
         "comparisons and growth: 0 nothing found (or drifted), 1 something found, 2 trouble\n"
         "(the message names the file); of create: 0 made, 2 trouble.\n";
}

}  // namespace commands
