/*
 * Checks how the files of one directory get their short keys: from the names alone, beside a
 * previous snapshot, and split over several threads. The tests fill entries with names, run
 * assign_short_keys on them, and compare the keys either with literal ones or with those that
 * alias_key and natural_key give. Where a previous snapshot takes part, its lines are added, then
 * sealed, and only then handed to the assignment. The threaded tests run the same names twice, on
 * one thread and on four, and expect no difference.
 */
#include "scan_names/key_assignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace scan_names {
namespace {

// Keys by name for a directory holding `names`.
std::map<std::string, std::string> keys_for(const std::vector<std::string>& names) {
  std::vector<Entry> entries(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) entries[i].name = names[i];
  KeyScratch scratch;
  assign_short_keys(entries, scratch);
  std::map<std::string, std::string> keys;
  // Keys are filed by name, so callers need not know where an entry ended up. Two equal names
  // would fold into one item, so callers pass distinct ones.
  for (const Entry& e : entries) {
    keys[std::string(e.name)] = std::string(e.key.begin(), e.key.end());
  }
  return keys;
}

// Two long names with the same leading characters, extension and hash: their aliases clash.
std::pair<std::string, std::string> clashing_long_names() {
  // The hash is held in 16 bits, so the search must end: among 65,537 names at least two share a
  // value.
  std::unordered_map<std::uint16_t, std::string> seen;
  for (int i = 0;; ++i) {
    std::string name = "ab long " + std::to_string(i) + ".txt";
    auto [it, fresh] = seen.emplace(name_hash(name), name);
    // The pair comes back in byte order, so `first` is the one that gets the lower number. minmax
    // returns references to locals, which the declared return type turns into strings before they
    // go.
    if (!fresh) return std::minmax(it->second, name);
  }
}

TEST(KeyAssignment, NamesDifferingOnlyInCaseGoInByteOrder) {
  const auto keys = keys_for({"readme.txt", "README.TXT", "ReadMe.txt"});
  EXPECT_EQ(keys.at("README.TXT"), "README   TXT ");  // first in byte order keeps the key
  // Both losers are expected with number 2, not 2 and 3, because an alias also depends on the
  // spelling of the name, and only names with the same alias compete for a number.
  const std::string second = std::string(alias_key("ReadMe.txt", 2).data(), KeyWidth);
  const std::string third = std::string(alias_key("readme.txt", 2).data(), KeyWidth);
  EXPECT_EQ(keys.at("ReadMe.txt"), second);
  EXPECT_EQ(keys.at("readme.txt"), third);
}

TEST(KeyAssignment, ClashingAliasesTakeTheNextNumbers) {
  const auto [first, second] = clashing_long_names();
  ASSERT_EQ(alias_key(first, 1), alias_key(second, 1));
  // Passed in reverse, so the numbers can only come from byte order and not from the order of the
  // entries.
  const auto keys = keys_for({second, first});
  EXPECT_EQ(keys.at(first).substr(6, 2), "~1");
  EXPECT_EQ(keys.at(second).substr(6, 2), "~2");
  EXPECT_EQ(keys.at(first).substr(0, 6), keys.at(second).substr(0, 6));
}

TEST(KeyAssignment, ANameThatIsItselfAnAliasFormKeepsItsKey) {
  const auto [first, second] = clashing_long_names();
  ShortKey taken = alias_key(second, 2);  // a real 8.3 file already named like the next alias
  // The first eight columns hold the base, padded with blanks. A stem such as AB1234~2 with .TXT
  // added is a name whose own key equals the alias, so the long name has to skip number 2 and take
  // ~3.
  std::string real(taken.begin(), taken.begin() + 8);
  real.erase(real.find_last_not_of(' ') + 1);
  real += ".TXT";
  const auto keys = keys_for({first, second, real});
  EXPECT_EQ(keys.at(real), std::string(taken.begin(), taken.end()));
  EXPECT_EQ(keys.at(second).substr(6, 2), "~3");
}

TEST(KeyAssignment, AddingAFileChangesNoOtherKey) {
  std::vector<std::string> names = {"Annual report.doc",
                                    "Budget 2024.xlsx",
                                    "notes.txt",
                                    "NOTES.TXT",
                                    ".hidden",
                                    "photo.jpeg",
                                    "a very long name that goes on and on.txt"};
  const auto before = keys_for(names);
  // None of these sorts ahead of a name it would compete with: "budget 2024.XLSX" comes after
  // "Budget 2024.xlsx", as B is 0x42 and b is 0x62. A newcomer that sorted earlier among clashing
  // aliases would push the later ones up a number.
  for (const std::string added : {"Annual report (2).doc", "budget 2024.XLSX", "zz.txt"}) {
    auto grown = names;
    grown.push_back(added);
    const auto after = keys_for(grown);
    for (const auto& [name, key] : before) EXPECT_EQ(after.at(name), key) << added << " " << name;
    std::vector<std::string> all;
    for (const auto& [name, key] : after) all.push_back(key);
    // Sorting brings equal keys together, which is what adjacent_find needs to see a duplicate.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "keys must be unique";
  }
}

std::string text(const ShortKey& key) {
  return std::string(key.begin(), key.end());
}

// Pads with blanks to the full key width and cuts what is longer, so the tables below can write
// "MA2D73~2" for a key with five blanks after it. A key already at full width passes through
// unchanged.
ShortKey key_of(std::string_view text) {
  ShortKey key;
  key.fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), KeyWidth), key.begin());
  return key;
}

TEST(KeyAssignment, APreviousSnapshotsKeysStayWithTheirFiles) {
  const std::string long_name(240, 'n');
  struct Line {
    std::string key, name;
    // False where the line had no long name, so that the file can be recognised by its 8.3 name
    // alone.
    bool long_name = true;
    // True where `name` is only the beginning of the real name, as with 200 of the 240 letters
    // below.
    bool cut = false;
  };
  const struct {
    const char* what;
    std::vector<Line> previous;
    std::vector<std::string> names;  // in the directory's order
    std::map<std::string, std::string> keys;
  } cases[] = {
      {"kept by the long name",
       {{"MA2D73~2", "makefile"}},
       {"makefile"},
       {{"makefile", "MA2D73~2"}}},
      {"a deleted file's key goes to no new file",
       {{"MAKEFILE", "Makefile"}},
       {"makefile"},
       {{"makefile", text(alias_key("makefile", 2))}}},
      {"nor to a new one whose own 8.3 name it is",
       {{"FOO      TXT", "foo.txt"}},
       {"FOO.TXT"},
       {{"FOO.TXT", text(alias_key("FOO.TXT", 2))}}},
      {"kept by the 8.3 name in another spelling",
       {{"README   TXT", "README.TXT", false}},
       {"ReadMe.txt"},
       {{"ReadMe.txt", "README   TXT"}}},
      {"kept by the part of the name a line had room for",
       {{"NN0001~1", long_name.substr(0, 200), true, true}},
       {long_name},
       {{long_name, "NN0001~1"}}},
      {"a key listed twice is kept once",
       {{"AB0001~1", "ab one.txt"}, {"AB0001~1", "ab two.txt"}},
       {"ab one.txt", "ab two.txt"},
       {{"ab one.txt", "AB0001~1"}, {"ab two.txt", text(natural_key("ab two.txt"))}}},
      {"names written alike claim in byte order",
       {{"A0000~1 TXT", "a?.txt"}},
       {"a\x02.txt", "a\x01.txt"},
       {{"a\x01.txt", "A0000~1 TXT"}, {"a\x02.txt", text(natural_key("a\x02.txt"))}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PreviousDirectory previous;
    for (const Line& line : c.previous) {
      // The two flags go in the opposite order to their declaration in Line. Both are bool, so a
      // swap would still compile.
      previous.add(key_of(line.key), line.name, line.cut, line.long_name);
    }
    previous.seal();
    std::vector<Entry> entries(c.names.size());
    for (std::size_t i = 0; i < c.names.size(); ++i) entries[i].name = c.names[i];
    KeyScratch scratch;
    assign_short_keys(entries, scratch, &previous);
    for (const Entry& e : entries) {
      EXPECT_EQ(text(e.key), text(key_of(c.keys.at(std::string(e.name))))) << e.name;
      // The long name is shown exactly when the key does not already give the name back, also for
      // keys taken from the snapshot.
      EXPECT_EQ(e.show_long_name, !is_exact_83_form(e.name, e.key)) << e.name;
    }
  }
}

// Runs the tasks on four threads.
void on_threads(std::size_t count, const std::function<void(std::size_t)>& task) {
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      // Each thread draws the next index until it draws one past the end, so every task runs once,
      // in no fixed order. With a count of zero none runs.
      for (std::size_t i; (i = next++) < count;) task(i);
    });
  }
  // Returning only after all threads are joined keeps the captured references valid and means the
  // work is finished for the caller.
  for (std::thread& t : threads) t.join();
}

// How many entries get other keys on several threads than on one.
std::size_t keys_differing_on_threads(const std::vector<std::string>& names,
                                      PreviousDirectory* previous_alone = nullptr,
                                      PreviousDirectory* previous_shared = nullptr) {
  std::vector<Entry> alone(names.size());
  std::vector<Entry> shared(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) alone[i].name = shared[i].name = names[i];
  KeyScratch scratch_alone;
  KeyScratch scratch_shared;
  assign_short_keys(alone, scratch_alone, previous_alone);
  const RunTasks run = on_threads;
  assign_short_keys(shared, scratch_shared, previous_shared, NaturalKeys::Make, &run);
  std::size_t differ = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Entries are compared by position, and counted rather than asserted singly, so a failure
    // prints one number instead of thousands of lines.
    if (alone[i].key != shared[i].key || alone[i].show_long_name != shared[i].show_long_name) {
      ++differ;
    }
  }
  return differ;
}

TEST(KeyAssignment, ALargeDirectoryGetsTheSameKeysOnSeveralThreads) {
  // Enough names for the natural keys to be held in parts of the table on several threads:
  // 8.3 names in two spellings, long names whose aliases clash in crowds, and names that are
  // themselves the aliases others would take; in no particular order.
  std::vector<std::string> names;
  for (int i = 0; i < 40000; ++i) names.push_back("F" + std::to_string(1000000 + i) + ".DAT");
  // These differ from the first 2000 names only in case: F1000000.DAT and f1000000.dat want the
  // same key, and the capital comes first in byte order.
  for (int i = 0; i < 2000; ++i) names.push_back("f" + std::to_string(1000000 + i) + ".dat");
  for (int i = 0; i < 60000; ++i)
    names.push_back("Quarterly report " + std::to_string(i) + ".docx");
  // Index 45000 is "Quarterly report 3000.docx", after 42,000 8.3 names and 3000 earlier reports.
  // The numbers run through 2, 3 and 4. Reports with equal aliases can yield the same name twice,
  // hence the removal of duplicates below.
  for (int i = 0; i < 3000; ++i)
    names.push_back(dotted_83_name(text(alias_key(names[45000 + i], 2 + i % 3))));
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());  // a directory's are unique
  std::mt19937 random(22);
  std::shuffle(names.begin(), names.end(), random);
  // Without a previous snapshot, and with one that lists a third of the files under the keys
  // given here, and deleted files under the keys of others, which then take other keys.
  std::vector<Entry> fresh(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) fresh[i].name = names[i];
  KeyScratch scratch;
  assign_short_keys(fresh, scratch);
  const auto previous_of = [&] {
    PreviousDirectory previous;
    // Of each three entries the first is listed under its own key, the second finds its key held
    // by a deleted file, and the third is not listed. The bound keeps i + 1 inside the list.
    for (std::size_t i = 0; i + 1 < fresh.size(); i += 3) {
      previous.add(fresh[i].key, fresh[i].name, false, fresh[i].show_long_name);
      previous.add(fresh[i + 1].key, "gone " + std::to_string(i) + ".docx", false, true);
    }
    previous.seal();
    return previous;
  };
  EXPECT_EQ(keys_differing_on_threads(names), 0u);
  // Each run gets a snapshot of its own, so nothing the first run might mark in it can reach the
  // second.
  PreviousDirectory previous_alone = previous_of();
  PreviousDirectory previous_shared = previous_of();
  EXPECT_EQ(keys_differing_on_threads(names, &previous_alone, &previous_shared), 0u);
}

TEST(KeyAssignment, KeysCrowdedIntoOnePartOfTheTableAreTheSameOnSeveralThreads) {
  // Names whose keys all fall in the first sixteenth of the key table, more than fit there
  // at half full, beside others: the part overflows, and its keys are held past its end.
  constexpr std::size_t Count = 75000;
  KeyTable sized;
  // Sized for the whole directory, not for the 12,000 crowded names, since the part a key falls in
  // is asked of a table for that many.
  sized.reset(Count, {});
  std::vector<std::string> names;
  for (int i = 0; names.size() < 12000; ++i) {
    std::string name = "K" + std::to_string(1000000 + i) + ".TXT";
    // An even spread would put about 4,700 of the 75,000 keys in each sixteenth; this part gets at
    // least 12,000. The counter runs well past 12,000, as names landing elsewhere are dropped.
    if (sized.part_of(natural_key(name), 16) == 0) names.push_back(std::move(name));
  }
  for (int i = 0; names.size() < Count; ++i) names.push_back("crowd " + std::to_string(i) + ".txt");
  std::mt19937 random(27);
  std::shuffle(names.begin(), names.end(), random);
  EXPECT_EQ(keys_differing_on_threads(names), 0u);
}

}  // namespace
}  // namespace scan_names
