// DIRMEND's command line: help and version in their short, long and shortened forms, alone;
// anything else is a usage error.
#include "dirmend/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dirmend::Action;

TEST(CommandLine, TakesHelpOrVersionAlone) {
  // The error defaults to an empty text, so the rows that succeed also check that no message is
  // set.
  struct Case {
    std::vector<const char*> words;
    Action action;
    const char* error = "";
  };
  // Two words, or -h and -V run together, get the general message, even where the first word alone
  // would be named as unknown. A leading "--" is not counted but ends the options: the -h behind
  // it is a plain argument.
  const std::vector<Case> cases{
      {{}, Action::Patch},
      {{"--"}, Action::Patch},
      {{"-h"}, Action::ShowHelp},
      {{"--help"}, Action::ShowHelp},
      {{"--he"}, Action::ShowHelp},
      {{"-V"}, Action::ShowVersion},
      {{"--version"}, Action::ShowVersion},
      {{"-x"}, Action::UsageError, "unknown option '-x'"},
      {{"--frobnicate"}, Action::UsageError, "unknown option '--frobnicate'"},
      {{"--help=yes"}, Action::UsageError, "option '--help' takes no value"},
      {{"extra"}, Action::UsageError, "unknown argument 'extra'"},
      {{"--", "-h"}, Action::UsageError, "unknown argument '-h'"},
      {{"-h", "-V"}, Action::UsageError, "takes no arguments"},
      {{"-hV"}, Action::UsageError, "takes no arguments"},
      {{"extra", "words"}, Action::UsageError, "takes no arguments"},
  };
  for (const Case& c : cases) {
    const dirmend::CommandLine line = dirmend::parse_command_line(c.words);
    // The words hold no program name and may be empty, so words[0] is read only after a check.
    EXPECT_EQ(line.action, c.action) << (c.words.empty() ? "(none)" : c.words[0]);
    EXPECT_EQ(line.error, c.error) << (c.words.empty() ? "(none)" : c.words[0]);
  }
}

}  // namespace
