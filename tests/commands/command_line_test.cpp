// The command lines: options before, between and after the file names, bundled, with their
// values joined or apart, long forms, "--"; and the usage errors.
#include "commands/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the words that follow the program's name, so an empty list is a bare start. The outcomes
// tested here, usage errors included, come back as alternatives of one variant, and the
// alternative held tells how the words were understood.
commands::Invocation parsed(const std::vector<const char*>& words) {
  return commands::parse_command_line(words);
}

TEST(CommandLine, ComparisonsTakeTheirOptionsAnywhere) {
  using Mode = data_area::CompareMode;
  struct Case {
    std::vector<const char*> words;
    Mode mode;
    bool locations_only;
    // A report of "-" is what a command without -o holds, and also what an explicit "-o -" gives;
    // the field does not tell the two apart.
    std::string older, newer, report;
  };
  // In a bundle, o takes the rest of its word, or the next word when nothing is left: "-loR.TXT"
  // and "-lo R.TXT" both set locations_only and give R.TXT. That next word is taken as it stands,
  // so "-o --" names a report called "--" and does not end the options. A lone "-" is a file name,
  // and long names may be shortened, as --out and --loc are.
  const std::vector<Case> cases{
      {{"new", "a", "b"}, Mode::New, false, "a", "b", "-"},
      {{"new", "-l", "a", "b", "-o", "r"}, Mode::New, true, "a", "b", "r"},
      {{"missing", "a", "-l", "b", "-or"}, Mode::Missing, true, "a", "b", "r"},
      {{"changed", "-o", "-", "a", "b"}, Mode::Changed, false, "a", "b", "-"},
      {{"new", "--", "-l", "-o"}, Mode::New, false, "-l", "-o", "-"},
      {{"new", "-lo", "R.TXT", "a", "b"}, Mode::New, true, "a", "b", "R.TXT"},
      {{"new", "-loR.TXT", "a", "b"}, Mode::New, true, "a", "b", "R.TXT"},
      {{"new", "--output=R.TXT", "a", "b"}, Mode::New, false, "a", "b", "R.TXT"},
      {{"missing", "a", "b", "--output", "R.TXT", "--locations-only"},
       Mode::Missing,
       true,
       "a",
       "b",
       "R.TXT"},
      {{"missing", "--out=R", "--loc", "a", "b"}, Mode::Missing, true, "a", "b", "R"},
      {{"changed", "a", "--", "--output=x"}, Mode::Changed, false, "a", "--output=x", "-"},
      {{"changed", "-o", "--", "a", "b"}, Mode::Changed, false, "a", "b", "--"},
      {{"new", "-", "b"}, Mode::New, false, "-", "b", "-"},
  };
  for (const Case& c : cases) {
    const commands::Invocation invocation = parsed(c.words);
    // get_if gives null when another alternative is held, such as a usage error, so the ASSERT
    // below has to stop the test before the first use of the pointer.
    const auto* command = std::get_if<commands::CompareCommand>(&invocation);
    std::string shown;
    for (const char* word : c.words) shown += std::string(word) + " ";
    ASSERT_NE(command, nullptr) << shown;
    EXPECT_EQ(command->mode, c.mode);
    EXPECT_EQ(command->locations_only, c.locations_only);
    EXPECT_EQ(command->older, c.older);
    EXPECT_EQ(command->newer, c.newer);
    EXPECT_EQ(command->report, c.report);
  }
}

TEST(CommandLine, FormatsAndCompareRuns) {
  using Mode = data_area::CompareMode;
  using commands::Format;
  struct Case {
    std::vector<const char*> words;
    Format format;
    std::vector<Mode> runs;
  };
  // compare stands for New, Missing and Changed, in that order, but with -l the Changed run drops
  // out: "-lo R" leaves New and Missing. That agrees with the changed command, which refuses -l as
  // an unknown option.
  const std::vector<Case> cases{
      {{"new", "a", "b"}, Format::Report, {Mode::New}},
      {{"new", "--format", "json", "a", "b"}, Format::Json, {Mode::New}},
      {{"changed", "a", "b", "--format=list"}, Format::List, {Mode::Changed}},
      {{"missing", "--form=report", "a", "b"}, Format::Report, {Mode::Missing}},
      {{"compare", "a", "b"}, Format::Report, {Mode::New, Mode::Missing, Mode::Changed}},
      {{"compare", "-lo", "R", "--format", "list", "a", "b"},
       Format::List,
       {Mode::New, Mode::Missing}},
  };
  for (const Case& c : cases) {
    const commands::Invocation invocation = parsed(c.words);
    const auto* command = std::get_if<commands::CompareCommand>(&invocation);
    ASSERT_NE(command, nullptr) << c.words[0] << " " << c.words[1];
    EXPECT_EQ(command->format, c.format) << c.words[1];
    EXPECT_EQ(commands::runs_of(*command), c.runs) << c.words[1];
    EXPECT_EQ(command->older, "a");
  }
}

TEST(CommandLine, CreateTakesANumberAndReplace) {
  // std::get throws when another alternative is held, which fails the test here. Without -n the
  // number tests as false, which sets "none asked for" apart from a given number.
  const auto plain = std::get<commands::CreateCommand>(parsed({"create"}));
  EXPECT_FALSE(plain.number);
  EXPECT_FALSE(plain.replace);
  // 65535 is the highest number accepted, given joined to its option, apart from it, behind a
  // bundle and after an equals sign.
  for (const auto& words :
       std::vector<std::vector<const char*>>{{"create", "-f", "-n65535"},
                                             {"create", "-fn", "65535"},
                                             {"create", "--force", "--number=65535"},
                                             {"create", "--number", "65535", "-f"}}) {
    const auto both = std::get<commands::CreateCommand>(parsed(words));
    EXPECT_EQ(both.number, 65535) << words[1];
    EXPECT_TRUE(both.replace) << words[1];
  }
}

TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
  struct Case {
    std::vector<const char*> words;
    const char* message;
  };
  // An unknown letter is named without its bundle, so "-lx" reports '-x', and an unknown long
  // option without its value. "--output=" has a value, though an empty one, and so gets another
  // message than "--output" at the end. After "--" the word -l is a third file name for new.
  const std::vector<Case> cases{
      {{"new", "-x", "a", "b"}, "unknown option '-x'"},
      {{"new", "-lx", "a", "b"}, "unknown option '-x'"},
      {{"new", "a", "b", "--frobnicate=3"}, "unknown option '--frobnicate'"},
      {{"changed", "-l", "a", "b"}, "unknown option '-l'"},
      {{"changed", "--locations-only", "a", "b"}, "unknown option '--locations-only'"},
      {{"new", "--locations-only=yes", "a", "b"}, "option '--locations-only' takes no value"},
      {{"new", "a", "b", "-o"}, "option '-o' needs a value"},
      {{"new", "a", "b", "-lo"}, "option '-o' needs a value"},
      {{"new", "a", "b", "--output"}, "option '--output' needs a value"},
      {{"new", "a", "b", "--output="}, "the report file name is empty"},
      {{"new", "a", "--", "b", "-l"}, "new takes two files, OLDER and NEWER"},
      {{"create", "--number=0"}, "-n takes a number from 1 to 65535, not '0'"},
      {{"create", "-n", "7x"}, "-n takes a number from 1 to 65535, not '7x'"},
      {{"create", "--", "-f"}, "create takes no file names ('-f')"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"compare", "a", "b", "c"}, "compare takes two files, OLDER and NEWER"},
      {{"comp", "a", "b"}, "unknown command 'comp'"},
      {{"new", "--format", "xml", "a", "b"}, "--format takes report, json or list, not 'xml'"},
      {{"compare", "--format=JSON", "a", "b"}, "--format takes report, json or list, not 'JSON'"},
      {{"changed", "a", "b", "--format"}, "option '--format' needs a value"},
      {{"new", "-F", "json", "a", "b"}, "unknown option '-F'"},
  };
  for (const Case& c : cases) {
    const commands::Invocation invocation = parsed(c.words);
    const auto* error = std::get_if<commands::UsageError>(&invocation);
    ASSERT_NE(error, nullptr) << c.message;
    EXPECT_EQ(error->message, c.message);
  }
}

TEST(CommandLine, HelpVersionAndTheFullScreen) {
  EXPECT_TRUE(std::holds_alternative<commands::FullScreen>(parsed({})));
  // Help is given even where the rest would be an error: "changed a --help" has one file instead
  // of two. It is also found inside a bundle, as in -lh.
  for (const auto& words : std::vector<std::vector<const char*>>{
           {"-h"}, {"--help"}, {"create", "-h"}, {"changed", "a", "--help"}, {"new", "-lh"}}) {
    EXPECT_TRUE(std::holds_alternative<commands::ShowHelp>(parsed(words))) << words.back();
  }
  EXPECT_TRUE(std::holds_alternative<commands::ShowVersion>(parsed({"-V"})));
  EXPECT_TRUE(std::holds_alternative<commands::ShowVersion>(parsed({"--version"})));
}

}  // namespace
