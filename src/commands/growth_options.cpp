/*
 * Turns the words after the command's name into a command, a request for help or a usage error.
 * Options take effect as getopt_long meets them, so a repeated one keeps its last value, and the
 * first error or -h ends the scan before the files are counted. The scan uses getopt's
 * process-wide variables, so two parses must not run at the same time.
 */
#include "commands/growth_options.h"

#include <getopt.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace commands {
namespace {

// Lies above the character codes, so an option without a short form cannot be mistaken for a
// letter.
constexpr int FormatOption = 256;

// The whole text must be decimal digits that fit 32 bits: 0 and 007 pass, while an empty text, +5,
// -1, 12x and 4294967296 give none.
std::optional<std::uint32_t> number_of(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc{} || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

// The option getopt_long stopped at: a long one as written (without its value), a short one
// by its letter, also inside a bundle. `word` is the last one it took, `may_be_long` whether it
// can have been a long option.
std::string offending(std::string_view word, bool may_be_long) {
  // Without an equals sign find returns npos and substr keeps the whole word.
  if (may_be_long && word.starts_with("--")) return std::string(word.substr(0, word.find('=')));
  return "-" + std::string(1, static_cast<char>(optopt));
}

}  // namespace

GrowthInvocation parse_growth(std::span<const char* const> args) {
  // getopt_long wants the program's name first and may reorder what follows.
  std::vector<char*> argv{const_cast<char*>("growth")};
  // These copies own the characters argv points to, so the vector must not change while the scan
  // runs.
  std::vector<std::string> words(args.begin(), args.end());
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  static const option Long[] = {{"depth", required_argument, nullptr, 'd'},
                                {"top", required_argument, nullptr, 'n'},
                                {"format", required_argument, nullptr, FormatOption},
                                {"output", required_argument, nullptr, 'o'},
                                {"help", no_argument, nullptr, 'h'},
                                {nullptr, 0, nullptr, 0}};
  GrowthCommand command;
  const int argc = static_cast<int>(argv.size() - 1);
  optind = 0;  // a fresh scan, also after an earlier one
  // Keeps getopt_long from printing its own messages; the colon that opens the option string makes
  // it report a missing value as ':' and not as '?'.
  opterr = 0;
  for (;;) {
    const int letter = ::getopt_long(argc, argv.data(), ":d:n:o:h", Long, nullptr);
    if (letter == -1) break;
    const std::string value = optarg != nullptr ? optarg : "";
    switch (letter) {
      case 'd': {
        const auto depth = number_of(value);
        if (!depth) return GrowthUsageError{"-d takes a number of levels, not '" + value + "'"};
        command.options.depth = *depth;
        break;
      }
      case 'n': {
        const auto top = number_of(value);
        if (!top) return GrowthUsageError{"-n takes a number of rows, not '" + value + "'"};
        command.options.top = *top;
        break;
      }
      case FormatOption:
        if (value == "text") {
          command.format = GrowthFormat::Text;
        } else if (value == "json") {
          command.format = GrowthFormat::Json;
        } else {
          return GrowthUsageError{"--format takes text or json, not '" + value + "'"};
        }
        break;
      case 'o':
        if (value.empty()) return GrowthUsageError{"the output file name is empty"};
        command.output = value;
        break;
      case 'h':
        return GrowthHelp{};
      case ':':
        // A value can only be missing after the last word, so that word is the option. It is
        // needed for --format, whose code is no printable letter.
        return GrowthUsageError{"option '" + offending(argv[optind - 1], true) + "' needs a value"};
      default:
        // For an unknown long option optopt is 0. For a letter inside a bundle optind may not have
        // moved past the word yet, so argv[optind - 1] could be the word before it, and the letter
        // is used instead.
        return GrowthUsageError{"unknown option '" + offending(argv[optind - 1], optopt == 0) +
                                "'"};
    }
  }
  // By now the operands stand behind the options, from optind on; words after `--` are among them
  // even if they start with a dash.
  const std::vector<std::string> operands(argv.begin() + optind, argv.begin() + argc);
  if (operands.size() != 2) return GrowthUsageError{"growth takes two files, OLDER and NEWER"};
  command.older = operands[0];
  command.newer = operands[1];
  return command;
}

}  // namespace commands
