// The one-shot command lines: options before, between and after the file names, and "--".
#include "oneshot/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The words begin at the command itself, with no program name in front, so an empty list stands
// for a bare call.
oneshot::Invocation parsed(const std::vector<const char*>& words) {
  return oneshot::parse_command_line(words);
}

TEST(CommandLine, ComparisonsTakeTheirOptionsAnywhere) {
  using Mode = compare::CompareMode;
  struct Case {
    std::vector<const char*> words;
    Mode mode;
    bool locations_only;
    std::string older, newer, report;
  };
  // "-or" is -o with its value r attached, and "-o -" spells out the report value that a row
  // without -o gets. After "--" even "-l" and "-o" are file names, so locations_only stays false
  // in the last row.
  const std::vector<Case> cases{
      {{"new", "a", "b"}, Mode::New, false, "a", "b", "-"},
      {{"new", "-l", "a", "b", "-o", "r"}, Mode::New, true, "a", "b", "r"},
      {{"missing", "a", "-l", "b", "-or"}, Mode::Missing, true, "a", "b", "r"},
      {{"changed", "-o", "-", "a", "b"}, Mode::Changed, false, "a", "b", "-"},
      {{"new", "--", "-l", "-o"}, Mode::New, false, "-l", "-o", "-"},
  };
  for (const Case& c : cases) {
    const oneshot::Invocation invocation = parsed(c.words);
    // get_if gives null when another alternative was parsed, so the assertion has to stand before
    // the first dereference.
    const auto* command = std::get_if<oneshot::CompareCommand>(&invocation);
    ASSERT_NE(command, nullptr) << c.words[1];
    EXPECT_EQ(command->mode, c.mode);
    EXPECT_EQ(command->locations_only, c.locations_only);
    EXPECT_EQ(command->older, c.older);
    EXPECT_EQ(command->newer, c.newer);
    EXPECT_EQ(command->report, c.report);
  }
}

TEST(CommandLine, CreateTakesANumberAndReplace) {
  // std::get throws when the words parse to anything but a create command, which fails the test.
  const auto plain = std::get<oneshot::CreateCommand>(parsed({"create"}));
  EXPECT_FALSE(plain.number);
  EXPECT_FALSE(plain.replace);
  const auto both = std::get<oneshot::CreateCommand>(parsed({"create", "-f", "-n65535"}));
  EXPECT_EQ(both.number, 65535);
  EXPECT_TRUE(both.replace);
}

TEST(CommandLine, HelpVersionAndTheFullScreen) {
  EXPECT_TRUE(std::holds_alternative<oneshot::FullScreen>(parsed({})));
  // Help wins even over an unfinished command: "changed a --help" has just one file name.
  for (const auto& words : std::vector<std::vector<const char*>>{
           {"-h"}, {"--help"}, {"create", "-h"}, {"changed", "a", "--help"}}) {
    EXPECT_TRUE(std::holds_alternative<oneshot::ShowHelp>(parsed(words))) << words.back();
  }
  EXPECT_TRUE(std::holds_alternative<oneshot::ShowVersion>(parsed({"-V"})));
  EXPECT_TRUE(std::holds_alternative<oneshot::ShowVersion>(parsed({"--version"})));
}

}  // namespace
