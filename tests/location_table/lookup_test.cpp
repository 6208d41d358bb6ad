// The fast file search gives exactly the answer of the plain search, on random tables full of
// keys that also stand inside other lines, short lines and repeated keys, looked up at random
// and in the order of the table, as a comparison does.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "location_table/exact_lookup.h"
#include "location_table/lookup_index.h"
#include "plain_lookup.h"

namespace location_table {
void PrintTo(const LookupAnswer& a, std::ostream* os) {
  *os << "{found " << a.found << ", name " << a.name_matched << ", at " << a.matched_line << "}";
}
}  // namespace location_table

namespace {

constexpr std::size_t BlockBytes = 4096;

std::vector<std::uint8_t> line_bytes(const std::string& text) {
  std::vector<std::uint8_t> line(text.begin(), text.end());
  line.push_back(0);
  line.push_back('\n');
  while (line.size() < 300) line.push_back('#');  // what a longer earlier line left behind
  return line;
}

struct Table {
  explicit Table(std::size_t bytes = BlockBytes) : block(bytes, 'Q') {}
  std::vector<std::uint8_t> block;
  std::uint32_t end = 0;
  std::vector<std::uint32_t> starts;
  // Returns where the line starts.
  std::uint32_t add(const std::string& text) {
    const std::uint32_t start = end;
    starts.push_back(start);
    std::copy(text.begin(), text.end(), block.begin() + end);
    end += static_cast<std::uint32_t>(text.size());
    block[end++] = 0;
    return start;
  }
  // The index learns the table as a comparison's loading tells it, line after line; or, as
  // for a table it was not told about, only that the table changed.
  void tell(location_table::LookupIndex& index, bool listed) const {
    if (!listed) {
      index.invalidate();
      return;
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
      const std::uint32_t next = i + 1 < starts.size() ? starts[i + 1] : end;
      index.stored(starts[i], next - starts[i] - 1);
    }
  }
};

// Answers of the fast and the exact search, each checked against the plain definition. The
// fast search does not look for where a found line's key first stands: a found line is never
// printed.
void expect_same(location_table::LookupIndex& index, const Table& table, const std::string& text) {
  const std::vector<std::uint8_t> line = line_bytes(text);
  const location_table::LookupAnswer plain = test::plain_lookup(table.block, table.end, line, 0);
  location_table::LookupAnswer fast = index.look_up(table.block, table.end, line, text.size());
  location_table::LookupAnswer exact =
      location_table::exact_lookup(table.block, table.end, line, text.size());
  location_table::LookupAnswer listed =
      location_table::exact_search(table.block, table.end, table.starts, line, text.size()).answer;
  if (!fast.name_matched || fast.found) fast.matched_line = 0;
  if (!exact.name_matched) exact.matched_line = 0;
  if (!listed.name_matched) listed.matched_line = 0;
  location_table::LookupAnswer plain_fast = plain;
  if (plain.found) plain_fast.matched_line = 0;
  EXPECT_EQ(fast, plain_fast) << "line \"" << text << "\"";
  EXPECT_EQ(exact, plain) << "line \"" << text << "\"";
  EXPECT_EQ(listed, plain) << "line \"" << text << "\" from the line starts";
}

TEST(LookUpFile, KnownCases) {
  Table table;
  table.add("ABCDEFGH      123 01-02-99  3:04p");  // holds the key of BCDEFGH at offset 1
  const std::uint32_t bcdefgh = table.add("BCDEFGH       999 01-02-99  3:04p");
  table.add("SHORT");
  const std::uint32_t twice = table.add("TWICE    TXT         1 01-02-99  3:04p");
  table.add("TWICE    TXT         2 01-02-99  3:04p");
  // Extension-less names of a Linux bin directory, and a DOS name ending in a one-letter one.
  table.add("BASH          1,396 01-02-99  3:04p");
  table.add("GCC             904 01-02-99  3:04p");
  table.add("X^Y`Z             7 01-02-99  3:04p");
  location_table::LookupIndex index;
  table.tell(index, true);

  struct Case {
    std::string line;
    location_table::LookupAnswer answer;
  };
  const std::vector<Case> cases{
      // A key inside another line is no match: the first agreement is the line's own.
      {"BCDEFGH       999 01-02-99  3:04p",
       {.found = true, .name_matched = true, .matched_line = bcdefgh}},
      {"BCDEFGH       555 01-02-99  3:04p",
       {.found = false, .name_matched = true, .matched_line = bcdefgh}},
      {"CDEFGH      123 01-02-99  3:04p", {}},  // the end of a table line
      {"SH            1,396 01-02-99  3:04p", {}},
      {"CC              904 01-02-99  3:04p", {}},
      {"CC              111 01-02-99  3:04p", {}},
      {"Z                 7 01-02-99  3:04p", {}},
      {"TWICE    TXT         2 01-02-99  3:04p",
       {.found = true, .name_matched = true, .matched_line = twice}},
      {"TWICE    TXT         3 01-02-99  3:04p",
       {.found = false, .name_matched = true, .matched_line = twice}},
      {"NOWHERE  TXT         3 01-02-99  3:04p", {}},
      // Short lines never match by name; only a whole table line is found.
      {"SHORT", {.found = true}},
      {"ORT", {}},
      {"SHOR", {}},
      {"3:04p", {}},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> line = line_bytes(c.line);
    location_table::LookupAnswer exact =
        location_table::exact_lookup(table.block, table.end, line, c.line.size());
    if (!exact.name_matched) exact.matched_line = 0;
    EXPECT_EQ(exact, c.answer) << c.line;
    expect_same(index, table, c.line);
  }
}

TEST(LookUpFile, TwelveCharacterLineMatchesByNameWithItsZero) {
  Table table;
  table.add("XXTWELVE CHARS");
  table.add("TWELVE CHARS");
  location_table::LookupIndex index;
  expect_same(index, table, "TWELVE CHARS");
  const location_table::LookupAnswer answer =
      location_table::exact_lookup(table.block, table.end, line_bytes("TWELVE CHARS"), 12);
  EXPECT_TRUE(answer.found);
  EXPECT_TRUE(answer.name_matched);
  EXPECT_EQ(answer.matched_line, 15u);
}

// A line told out of its place (a line left out in between) leaves the index without a list
// of the table's lines, and the lines told after it do not make one: it searches the table's
// zero bytes, and finds the line left out.
TEST(LookUpFile, LinesToldOutOfPlaceLeaveNoList) {
  Table table;
  const std::vector<std::string> lines{
      "FIRST    TXT         1 01-02-99  3:04p", "LEFTOUT  TXT         2 01-02-99  3:04p",
      "THIRD    TXT         3 01-02-99  3:04p", "FOURTH   TXT         4 01-02-99  3:04p"};
  for (const std::string& line : lines) table.add(line);
  location_table::LookupIndex index;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i != 1) index.stored(table.starts[i], lines[i].size());
  }
  for (int twice = 0; twice < 2; ++twice) {
    for (const std::string& line : lines) expect_same(index, table, line);
    expect_same(index, table, "LEFTOUT  TXT         9 01-02-99  3:04p");
    expect_same(index, table, "ELSEWHERETXT         9 01-02-99  3:04p");
  }
}

// Random tables: over a small alphabet keys turn up inside other lines all the time, where
// they must not match; over a larger one mostly at line starts only.
class RandomTables : public testing::TestWithParam<std::string> {};

TEST_P(RandomTables, MatchThePlainSearch) {
  std::mt19937 random(20261222);
  location_table::LookupIndex index;
  const std::string alphabet = GetParam();
  int lookups = 0;
  auto random_text = [&](std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    return text;
  };
  for (int round = 0; round < 400; ++round) {
    Table table;
    std::vector<std::string> lines;
    const int count = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      std::string text;
      switch (random() % 4) {
        case 0:
          text = random_text(random() % 13);
          break;  // shorter than a key
        case 1:   // shaped like a file line: blanks behind the name and the extension
          text = random_text(8) + " " + random_text(3) + " " + random_text(random() % 30);
          break;
        case 2:  // a key inside a line
          text = lines.empty() ? random_text(20)
                               : random_text(random() % 5) + lines[random() % lines.size()];
          break;
        default:  // same key, other details
          text = lines.empty() || lines.back().size() < 13
                     ? random_text(16)
                     : lines.back().substr(0, 13) + random_text(random() % 10);
      }
      if (table.end + text.size() + 1 + 300 > BlockBytes) break;
      table.add(text);
      lines.push_back(text);
    }
    table.tell(index, round % 2 == 1);
    for (int probe = 0; probe < 60; ++probe) {
      std::string text;
      const std::string& some = lines[random() % lines.size()];
      switch (random() % 6) {
        case 0:
          text = some;
          break;
        case 5:  // a key that may stand inside a line
          text = random_text(8) + " " + random_text(3) + " " + random_text(random() % 9);
          break;
        case 1:
          text = some.substr(random() % (some.size() + 1));
          break;
        case 2:
          text = some.substr(0, std::min<std::size_t>(some.size(), 13)) + random_text(random() % 8);
          break;
        case 3:
          text = random_text(random() % 20);
          break;
        default:
          text = random_text(13) + some;
          break;
      }
      expect_same(index, table, text);
      ++lookups;
    }
  }
  // Both ways of answering were taken.
  EXPECT_GT(index.exact_lookups(), 100u);
  EXPECT_LT(index.exact_lookups(), static_cast<std::uint64_t>(lookups) - 100);
}

// One index for tables of very different sizes, a large one between small ones: it grows for
// the large one and answers exactly for the smaller ones built after it in the same memory.
// File lines with long names, some holding the keys of other lines.
TEST(LookUpFile, TablesOfManySizesWithOneIndex) {
  std::mt19937 random(20261223);
  const auto pick = [&random](std::string_view from, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += from[random() % from.size()];
    return text;
  };
  const auto key = [&pick] { return pick("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789~", 8) + " TXT "; };
  location_table::LookupIndex index;
  bool listed = false;
  for (const int count : {60, 9000, 400, 9000, 3, 400, 9000}) {
    Table table(count * 80 + 400);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
      std::string line = key() + pick(" 0123456789,", 13) + " 01-02-99  3:04p";
      if (random() % 3 == 0) {
        // A long name, sometimes holding the key of an earlier line.
        const bool holds_key = !lines.empty() && random() % 4 == 0;
        line += " " + pick("abcdef .", 6) +
                (holds_key ? lines[random() % lines.size()].substr(0, 13) : "") + ".txt";
      }
      table.add(line);
      lines.push_back(line);
    }
    ASSERT_LT(table.end + 300, table.block.size());
    table.tell(index, listed = !listed);
    for (int probe = 0; probe < 60; ++probe) {
      const std::string& some = lines[random() % lines.size()];
      switch (probe % 4) {
        case 0:
          expect_same(index, table, some);
          break;
        case 1:  // the same file with other details
          expect_same(index, table, some.substr(0, 13) + pick("0123456789", 9));
          break;
        case 2:  // a file the table lacks, as far as its lines go
          expect_same(index, table, key() + some.substr(13));
          break;
        default:  // the end of a line
          expect_same(index, table, some.substr(random() % some.size()));
      }
    }
  }
}

// A scanned location walked in the order of its table, as a comparison walks it: most lines
// stand right behind the last one found; others were removed, added or changed; some keys
// stand inside the long names of other lines as well, ahead of their own line; lines repeat;
// and some scanned lines are only the end of a table line, which leaves the line expected next
// right behind it. Tables of a few lines are searched exactly, larger ones get an index.
TEST(LookUpFile, LinesInTheOrderOfTheirTable) {
  std::mt19937 random(20261224);
  const auto pick = [&random](std::string_view from, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += from[random() % from.size()];
    return text;
  };
  const auto key = [&pick] { return pick("ABCDEFGHIJ0123", 8) + " " + pick("TXC", 3) + " "; };
  const auto details = [&pick] { return pick(" 0123456789,", 13) + " 01-02-99  3:04p"; };
  location_table::LookupIndex index;
  for (int round = 0; round < 200; ++round) {
    const int count = 1 + static_cast<int>(random() % (round % 10 == 0 ? 400 : 40));
    Table table(static_cast<std::size_t>(count) * 90 + 400);
    std::vector<std::string> lines;
    std::vector<std::string> later_keys;  // keys of lines further down, for long names to hold
    for (int i = 0; i < count; ++i) later_keys.push_back(key());
    for (int i = 0; i < count; ++i) {
      std::string line = later_keys[static_cast<std::size_t>(i)] + details();
      if (random() % 5 == 0) {
        const std::string& held = later_keys[random() % later_keys.size()];
        line += " see " + held + "notes.txt";
      }
      if (random() % 20 == 0 && !lines.empty()) line = lines.back();  // the same line twice
      table.add(line);
      lines.push_back(line);
    }
    ASSERT_LT(table.end + 300, table.block.size());
    table.tell(index, round % 3 != 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      switch (random() % 11) {
        case 0:  // removed from the scanned location
          break;
        case 1:  // a file the table lacks, then the line
          expect_same(index, table, key() + details());
          expect_same(index, table, line);
          break;
        case 2:  // the same file with other details
          expect_same(index, table, line.substr(0, 13) + details());
          break;
        case 3:  // the end of the line only
          expect_same(index, table, line.substr(1 + random() % (line.size() - 1)));
          break;
        case 6:  // the line without its end (a long name left out, say)
          expect_same(index, table, line.substr(0, random() % line.size()));
          break;
        case 4:  // the line's key, which may stand inside a long name further up
          expect_same(index, table, later_keys[random() % later_keys.size()] + details());
          expect_same(index, table, line);
          break;
        case 5:  // the line, and the line again
          expect_same(index, table, line);
          expect_same(index, table, line);
          break;
        default:
          expect_same(index, table, line);
      }
    }
  }
  // Every way of answering was taken.
  EXPECT_GT(index.expected_hits(), 3000u);
  EXPECT_GT(index.exact_lookups(), 500u);
  EXPECT_GT(index.builds(), 10u);
}

INSTANTIATE_TEST_SUITE_P(LookUpFile, RandomTables,
                         testing::Values("AB C", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "));

}  // namespace
