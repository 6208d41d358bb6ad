#include "scantree/key_assignment.h"

#include <algorithm>
#include <set>

namespace scantree {

void assign_short_keys(std::span<Entry> entries, std::vector<std::uint32_t>& scratch) {
  for (Entry& e : entries) {
    if (auto key = dos_83_key(e.name)) {
      e.key = *key;
      e.show_long_name = !is_exact_83_form(e.name, e.key);
    } else {
      e.key = alias_key(e.name, 1);
      e.show_long_name = true;
    }
  }

  // Sorted by key, then name: a clash shows as neighbours, the first of them keeps the key.
  scratch.resize(entries.size());
  for (std::uint32_t i = 0; i < scratch.size(); ++i) scratch[i] = i;
  std::sort(scratch.begin(), scratch.end(), [&](std::uint32_t a, std::uint32_t b) {
    const Entry& x = entries[a];
    const Entry& y = entries[b];
    if (x.key != y.key) return x.key < y.key;
    return x.name < y.name;
  });
  std::vector<std::uint32_t> losers;
  for (std::size_t i = 1; i < scratch.size(); ++i) {
    if (entries[scratch[i]].key == entries[scratch[i - 1]].key) losers.push_back(scratch[i]);
  }
  if (losers.empty()) return;

  std::vector<ShortKey> taken;
  taken.reserve(scratch.size());
  for (std::uint32_t i : scratch) {
    if (taken.empty() || taken.back() != entries[i].key) taken.push_back(entries[i].key);
  }
  std::sort(losers.begin(), losers.end(),
            [&](std::uint32_t a, std::uint32_t b) { return entries[a].name < entries[b].name; });
  // The keys given out here kept apart from the sorted natural ones, so that a directory of
  // many clashing names costs no more than sorting them.
  std::set<ShortKey> given;
  for (std::uint32_t i : losers) {
    Entry& e = entries[i];
    for (std::uint32_t number = 2; number <= MaxAliasNumber; ++number) {
      const ShortKey candidate = alias_key(e.name, number);
      if (std::binary_search(taken.begin(), taken.end(), candidate) || given.contains(candidate)) {
        continue;
      }
      given.insert(candidate);
      e.key = candidate;
      e.show_long_name = true;
      break;
    }
  }
}

}  // namespace scantree
