// A comparison hands its results on as data: each item the run reports, in the run's order,
// with its change, its kind, its location and the lines of the two files; and the report
// written beside the hook is the report written without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/compare_command.h"
#include "commands/no_keys.h"
#include "commands/unattended.h"
#include "compare/reported_item.h"
#include "one_shot_rig.h"

namespace {

using compare::Change;
using compare::ItemType;

// A file entry in reference form: key, size to column 25, date, time in six columns.
std::string entry(const char* key, const char* size, const char* stamp) {
  std::string line = key;
  line.resize(12, ' ');
  const std::string sized = size;
  line += std::string(14 - sized.size(), ' ') + sized + " " + stamp;
  return line;
}

const std::string Kept = entry("KEPT     TXT", "10", "01-15-24  9:30a");
const std::string GrownBefore = entry("GROWN    TXT", "1,000", "01-15-24  9:30a");
const std::string GrownAfter = entry("GROWN    TXT", "1,500", "01-16-24 10:00a");
const std::string Gone = entry("GONE     TXT", "5", "01-15-24  9:30a");
const std::string Added = entry("ADDED    TXT", "7", "01-16-24 10:00a");
const std::string Note = entry("NOTE     TXT", "1", "01-16-24 10:00a");

void write_pair(const test::TempDir& dir) {
  dir.write("OLD.REF",
            "Directory of C:\\A\r\n" + Kept + "\r\n" + GrownBefore + "\r\n" + Gone + "\r\n");
  dir.write("NEW.REF", "Directory of C:\\A\r\n" + Kept + "\r\n" + GrownAfter + "\r\n" + Added +
                           "\r\nDirectory of C:\\My Documents\r\n" + Note + "\r\n");
}

struct Item {
  Change change;
  ItemType type;
  std::string location, older, newer;
  std::int64_t size_difference = 0;
  bool operator==(const Item&) const = default;
};

void PrintTo(const Item& item, std::ostream* os) {
  *os << "{change " << int(item.change) << ", type " << int(item.type) << ", '" << item.location
      << "', '" << item.older << "', '" << item.newer << "', " << item.size_difference << "}";
}

std::string text(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
}

commands::ItemHook collect(std::vector<Item>& items) {
  return [&items](const compare::ReportedItem& item) {
    items.push_back({item.change, item.type, text(item.location), text(item.older),
                     text(item.newer), item.size_difference});
  };
}

struct ItemCase {
  std::vector<std::string> words;
  std::vector<Item> items;
};

TEST(ReportedItems, AreTheRunsResultsInItsOrder) {
  const std::string A = "C:\\A", Docs = "C:\\My Documents";
  const std::vector<ItemCase> cases{
      {{"new", "OLD.REF", "NEW.REF"},
       {{Change::New, ItemType::File, A, "", Added},
        {Change::New, ItemType::Location, Docs},
        {Change::New, ItemType::File, Docs, "", Note}}},
      {{"new", "-l", "OLD.REF", "NEW.REF"}, {{Change::New, ItemType::Location, Docs}}},
      {{"missing", "OLD.REF", "NEW.REF"}, {{Change::Missing, ItemType::File, A, Gone}}},
      {{"missing", "NEW.REF", "OLD.REF"},
       {{Change::Missing, ItemType::File, A, Added},
        {Change::Missing, ItemType::Location, Docs},
        {Change::Missing, ItemType::File, Docs, Note}}},
      {{"changed", "OLD.REF", "NEW.REF"},
       {{Change::Changed, ItemType::File, A, GrownBefore, GrownAfter, 500}}},
      {{"changed", "NEW.REF", "OLD.REF"},
       {{Change::Changed, ItemType::File, A, GrownAfter, GrownBefore, -500}}},
  };
  test::TempDir dir;
  write_pair(dir);
  for (const ItemCase& c : cases) {
    std::string shown;
    for (const std::string& word : c.words) shown += word + " ";
    SCOPED_TRACE(shown);
    std::vector<const char*> words;
    for (const std::string& word : c.words) words.push_back(word.c_str());
    words.push_back("-o");
    words.push_back("HOOKED.TXT");
    const auto command = std::get<commands::CompareCommand>(commands::parse_command_line(words));
    commands::Context context;
    context.pc.current_directory = dir.str();
    std::vector<Item> items;
    const commands::CompareOutcome outcome =
        commands::compare_files(command, context, collect(items));
    ASSERT_FALSE(outcome.trouble) << outcome.trouble->message();
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.counts.locations + outcome.counts.files + outcome.counts.changed,
              c.items.size());

    const test::Shot plain = test::run_shot(dir, c.words);
    EXPECT_EQ(plain.status, 1);
    EXPECT_TRUE(dir.read("HOOKED.TXT") == plain.out) << "the hook changed the report";
  }
}

// Without a report, full pages begin afresh without asking: nothing waits for a key, and
// every item of a run longer than a page reaches the hook.
TEST(ReportedItems, ReachTheHookWithoutAReportPastFullPages) {
  test::TempDir dir;
  std::string newer = "Directory of C:\\A\r\n";
  for (int i = 0; i < 45; ++i) {
    newer += entry(("F" + std::to_string(100 + i) + "     TXT").c_str(), "1", "01-16-24 10:00a") +
             "\r\n";
  }
  dir.write("OLD.REF", "Directory of C:\\A\r\n");
  dir.write("NEW.REF", newer);
  commands::NoKeys frontend;
  pc::Pc pc(frontend, {.current_directory = dir.str()});
  std::vector<Item> items;
  const commands::ComparisonResult result = commands::compare_unattended(
      pc, {data_area::CompareMode::New, false, "OLD.REF", "NEW.REF", ""}, collect(items));
  ASSERT_EQ(result.ending, commands::Ending::Completed);
  EXPECT_EQ(result.counts.files, 45u);
  ASSERT_EQ(items.size(), 45u);
  EXPECT_EQ(items.back().newer.substr(0, 4), "F144");
}

}  // namespace
