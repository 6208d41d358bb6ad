/*
 * Turns the program's words into one action or a usage error, and holds the usage and help texts.
 * Parsing reads every option first, keeping only the first refusal, and judges afterwards.
 */
#include "dirmend/command_line.h"

#include <getopt.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/option_words.h"

namespace dirmend {

CommandLine parse_command_line(std::span<const char* const> args) {
  static constexpr option Names[] = {
      {"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, 'V'}, {}};
  pc::OptionWords argv("dirmend", args);
  const int argc = argv.argc();
  int given = 0;
  CommandLine line;
  std::string refused;
  // The leading colon in the option string keeps getopt_long from printing messages of its own.
  for (int letter; (letter = getopt_long(argc, argv.argv(), ":hV", Names, nullptr)) != -1;) {
    ++given;
    if (letter == 'h' || letter == 'V') {
      line.action = letter == 'h' ? Action::ShowHelp : Action::ShowVersion;
    } else if (refused.empty()) {
      // An unknown long option leaves no letter; a long one with a letter was given a value.
      const std::string_view word = argv[optind - 1];
      const std::string named(word.substr(0, word.find('=')));
      // For `--help=x` optopt is 'h' and the name is cut at '=', giving "option '--help' takes no
      // value".
      if (optopt == 0) {
        refused = "unknown option '" + named + "'";
      } else if (word.starts_with("--")) {
        refused = "option '" + named + "' takes no value";
      } else {
        refused = "unknown option '" + std::string{'-', static_cast<char>(optopt)} + "'";
      }
    }
  }
  const int operands = argc - optind;
  // The count is tested before the refusal, so `--help --bogus` gets the general message and only
  // a lone bad word is named. A bare `--` counts as nothing and still means Patch.
  if (given + operands > 1) return {Action::UsageError, "takes no arguments"};
  if (!refused.empty()) return {Action::UsageError, refused};
  if (operands == 1)
    return {Action::UsageError, "unknown argument '" + std::string(argv[optind]) + "'"};
  return line;
}

std::string usage_text() {
  return "Usage: dirmend [-h | --help | -V | --version]\n";
}

// The exit statuses are written out by hand and must follow the Exit constants in patcher.h.
std::string help_text() {
  return usage_text() +
         "Patches the COMMAND.COM of the current directory so that DIR/S also lists\n"
         "hidden and system sub-directories; the original is kept as COMMAND.BAK.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "\n"
         "Exit status: 0 patched; 1 nothing patched (no COMMAND.COM, the pattern not\n"
         "found, too large, not enough memory, or Esc at the first screen); 2 a read,\n"
         "write or rename error.\n";
}

}  // namespace dirmend
