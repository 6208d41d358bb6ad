#include "scan_names/key_assignment.h"

#include <algorithm>

#include "scan_names/cp437.h"

namespace scan_names {
namespace {

// How far ahead of the key being given the table's slots are fetched: a large directory's
// table is larger than the caches, and a look-up would otherwise wait for memory each time.
constexpr std::size_t LookAhead = 16;

void sort_by_name(std::vector<std::uint32_t>& order, std::span<const Entry> entries) {
  if (order.size() < 2) return;
  // Names share long beginnings (mail spools, reports, caches): each is sorted first by eight
  // bytes after the beginning all share, as a big-endian number beside its entry's number, and
  // by the whole name only where those are alike. That is the names' byte order still.
  std::string_view first = entries[order[0]].name;
  std::size_t shared = first.size();
  for (std::uint32_t i : order) {
    const std::string_view name = entries[i].name;
    const auto end = first.begin() + static_cast<std::ptrdiff_t>(std::min(shared, name.size()));
    shared = static_cast<std::size_t>(std::mismatch(first.begin(), end, name.begin()).first -
                                      first.begin());
  }
  struct Named {
    std::uint64_t part;
    std::string_view name;
    std::uint32_t entry;
  };
  std::vector<Named> named;
  named.reserve(order.size());
  for (std::uint32_t i : order) {
    const std::string_view name = entries[i].name;
    std::uint64_t part = 0;
    for (std::size_t k = 0; k < 8; ++k) {
      const std::size_t at = shared + k;
      part = part << 8 | (at < name.size() ? static_cast<std::uint8_t>(name[at]) : 0);
    }
    named.push_back({part, name, i});
  }
  std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
    return a.part != b.part ? a.part < b.part : a.name < b.name;
  });
  for (std::size_t i = 0; i < named.size(); ++i) order[i] = named[i].entry;
}

// Gives entries the keys `previous` lists them under; marks them in scratch.kept.
void keep_previous_keys(std::span<Entry> entries, KeyScratch& scratch,
                        PreviousDirectory& previous) {
  std::vector<std::uint32_t>& later = scratch.later;
  later.clear();
  const auto keep = [&](std::uint32_t i, const std::optional<ShortKey>& key) {
    if (!key) return false;
    entries[i].key = *key;
    scratch.kept[i] = 1;
    return true;
  };
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    scratch.written.clear();
    append_listed_name(scratch.written, entries[i].name);
    // Names written alike (a '?' for what a line cannot hold) are looked up in byte order of
    // the real names, so that which of them keeps a key does not depend on the directory's order.
    if (scratch.written.find(UnsafeByte) != std::string::npos) {
      later.push_back(i);
    } else {
      keep(i, previous.claim(scratch.written));
    }
  }
  sort_by_name(later, entries);
  for (std::uint32_t i : later) {
    scratch.written.clear();
    append_listed_name(scratch.written, entries[i].name);
    keep(i, previous.claim(scratch.written));
  }
  // Then the files listed by their 8.3 name alone, under any spelling of it.
  later.clear();
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    if (!scratch.kept[i] && dos_83_key(entries[i].name)) later.push_back(i);
  }
  sort_by_name(later, entries);
  for (std::uint32_t i : later) {
    keep(i, previous.claim_short(dotted_83_name({entries[i].key.data(), KeyWidth})));
  }
}

}  // namespace

void sort_by_key(std::vector<std::uint32_t>& order, std::span<const Entry> entries) {
  // Each key as two big-endian numbers beside its entry's number: sorting compares numbers
  // and reads no entry.
  struct Sorted {
    std::uint64_t head, tail;
    std::uint32_t entry;
  };
  std::vector<Sorted> sorted;
  sorted.reserve(order.size());
  for (std::uint32_t i : order) {
    const ShortKey& key = entries[i].key;
    Sorted s{0, 0, i};
    for (std::size_t k = 0; k < 8; ++k) s.head = s.head << 8 | static_cast<std::uint8_t>(key[k]);
    for (std::size_t k = 8; k < KeyWidth; ++k) {
      s.tail = s.tail << 8 | static_cast<std::uint8_t>(key[k]);
    }
    sorted.push_back(s);
  }
  std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
    return a.head != b.head ? a.head < b.head : a.tail < b.tail;
  });
  for (std::size_t i = 0; i < sorted.size(); ++i) order[i] = sorted[i].entry;
}

void assign_short_keys(std::span<Entry> entries, KeyScratch& scratch, PreviousDirectory* previous,
                       NaturalKeys naturals_are) {
  if (naturals_are == NaturalKeys::Make) {
    for (Entry& e : entries) e.key = natural_key(e.name);
  }
  const bool with_previous = previous != nullptr && !previous->empty();
  scratch.kept.assign(with_previous ? entries.size() : 0, 0);
  KeyTable& table = scratch.table;
  table.reset(entries.size() + (with_previous ? previous->keys().size() : 0), entries);
  if (with_previous) {
    std::vector<ShortKey>& naturals = scratch.naturals;
    naturals.clear();
    for (const Entry& e : entries) naturals.push_back(e.key);
    keep_previous_keys(entries, scratch, *previous);
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
      // A key the previous snapshot listed twice is kept by the first only.
      if (scratch.kept[i] && !table.reserve(entries[i].key)) {
        scratch.kept[i] = 0;
        entries[i].key = naturals[i];
      }
    }
    for (const ShortKey& key : previous->keys()) table.reserve(key);
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
      if (scratch.kept[i]) table.reserve(naturals[i]);
    }
  }

  // The first in byte order of the names of each natural key keeps it, unless it is reserved.
  std::vector<std::uint32_t>& losers = scratch.losers;
  losers.clear();
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    if (i + LookAhead < entries.size()) table.prefetch(entries[i + LookAhead].key);
    if (with_previous && scratch.kept[i]) continue;
    const auto [holder, added] = table.hold(i);
    if (added) continue;
    if (KeyTable::is_reserved(*holder)) {
      losers.push_back(i);
    } else if (entries[i].name < entries[*holder].name) {
      losers.push_back(*holder);
      *holder = i;
    } else {
      losers.push_back(i);
    }
  }
  sort_by_name(losers, entries);
  // Each loser's first alias is made beforehand, so that its slot is fetched while the losers
  // before it are given theirs.
  std::vector<ShortKey>& firsts = scratch.first_aliases;
  firsts.clear();
  for (std::uint32_t i : losers) firsts.push_back(alias_key(entries[i].name, 2));
  for (std::size_t k = 0; k < losers.size(); ++k) {
    if (k + LookAhead < losers.size()) table.prefetch(firsts[k + LookAhead]);
    Entry& e = entries[losers[k]];
    // The alias with number 2 stands for the name's whole row of aliases (it holds the stem
    // and the extension they are made of): the note beside it is the highest number of that
    // row known to be held, so that each loser of a crowded row does not try every number
    // from 2 again. Numbers are never given back while keys are given, so the note stays true.
    const auto [added, note] = table.reserve_noted(firsts[k]);
    if (added) {
      e.key = firsts[k];
      table.note(note) = 2;
      continue;
    }
    std::uint32_t number =
        note == KeyTable::NoNote ? 3 : std::max<std::uint32_t>(table.note(note), 2) + 1;
    for (; number <= MaxAliasNumber; ++number) {
      const ShortKey candidate = alias_key(e.name, number);
      if (table.reserve(candidate)) {
        e.key = candidate;
        break;
      }
    }
    if (note != KeyTable::NoNote) table.note(note) = number;
  }
  for (Entry& e : entries) e.show_long_name = !is_exact_83_form(e.name, e.key);
}

}  // namespace scan_names
