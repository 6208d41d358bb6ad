#include "scan_names/key_assignment.h"

#include <algorithm>
#include <tuple>

#include "scan_names/cp437.h"

namespace scan_names {
namespace {

// How far ahead of the key being given the table's slots are fetched: a large directory's
// table is larger than the caches, and a look-up would otherwise wait for memory each time.
constexpr std::size_t LookAhead = 16;
// A directory of this many names holds its natural keys on several threads, in this many parts
// of the key table.
constexpr std::size_t ParallelFrom = 1 << 16;
constexpr std::size_t Parts = 16;

// Names put in byte order, taken one at a time while each is at hand. Names share long
// beginnings (mail spools, reports, caches): each is sorted first by eight bytes after the
// beginning all share, as a big-endian number, and by the whole name only where those are
// alike. That is the names' byte order still. A name's number is made as it is taken, after
// the beginning shared so far; the few taken before that beginning last grew shorter get
// theirs again when sorted.
class NameOrder {
 public:
  struct Named {
    std::uint64_t part;
    std::uint32_t at;  // in the order taken
  };

  void take(std::string_view name) {
    const auto at = static_cast<std::uint32_t>(named_.size());
    if (named_.empty()) {
      first_ = name;
      shared_ = name.size();
    } else {
      const auto end = first_.begin() + static_cast<std::ptrdiff_t>(std::min(shared_, name.size()));
      const auto shared = static_cast<std::size_t>(
          std::mismatch(first_.begin(), end, name.begin()).first - first_.begin());
      if (shared != shared_) settled_ = at;
      shared_ = shared;
    }
    named_.push_back({part_after(name, shared_), at});
  }
  // Gives the names taken before the shared beginning last grew shorter their numbers again;
  // name_of(at) is the name taken at `at`.
  template <class NameOf>
  void settle(const NameOf& name_of) {
    for (std::size_t k = 0; k < settled_; ++k) {
      named_[k].part = part_after(name_of(named_[k].at), shared_);
    }
    settled_ = 0;
  }
  void reserve(std::size_t names) { named_.reserve(names); }
  // Takes the names `other` took, as if taken here after those taken so far.
  void append(NameOrder& other) {
    if (other.named_.empty()) return;
    const auto base = static_cast<std::uint32_t>(named_.size());
    if (named_.empty()) {
      named_.insert(named_.end(), other.named_.begin(), other.named_.end());
      first_ = other.first_;
      shared_ = other.shared_;
      settled_ = other.settled_;
      other = {};
      return;
    }
    const std::size_t limit = std::min(shared_, other.shared_);
    const auto shared = static_cast<std::size_t>(
        std::mismatch(first_.begin(), first_.begin() + static_cast<std::ptrdiff_t>(limit),
                      other.first_.begin())
            .first -
        first_.begin());
    if (shared != shared_) settled_ = named_.size();
    if (shared != other.shared_) {
      settled_ = base + other.named_.size();
    } else if (other.settled_ != 0) {
      settled_ = base + other.settled_;
    }
    shared_ = shared;
    for (const Named& n : other.named_) named_.push_back({n.part, base + n.at});
    other = {};
  }
  // The names taken, in byte order; name_of(at) is the name taken at `at`.
  template <class NameOf>
  std::span<Named> sorted(const NameOf& name_of) {
    settle(name_of);
    std::sort(named_.begin(), named_.end(), [&](const Named& a, const Named& b) {
      return a.part != b.part ? a.part < b.part : name_of(a.at) < name_of(b.at);
    });
    return named_;
  }

 private:
  static std::uint64_t part_after(std::string_view name, std::size_t start) {
    std::uint64_t part = 0;
    for (std::size_t k = start; k < start + 8; ++k) {
      part = part << 8 | (k < name.size() ? static_cast<std::uint8_t>(name[k]) : 0);
    }
    return part;
  }

  std::vector<Named> named_;
  std::string_view first_;
  std::size_t shared_ = 0;   // the length of the beginning every name taken shares
  std::size_t settled_ = 0;  // the names taken before this have numbers after a longer one
};

// Puts `items` (each one by name taken) in the order of `names`, where they are: each cycle of
// the order is followed once. Uses up `names`.
template <class... T>
void put_in_order(std::span<NameOrder::Named> names, std::vector<T>&... items) {
  constexpr std::uint32_t Done = UINT32_MAX;
  for (std::uint32_t start = 0; start < names.size(); ++start) {
    if (names[start].at == Done) continue;
    const std::tuple<T...> held{items[start]...};
    std::uint32_t k = start;
    while (names[k].at != start) {
      const std::uint32_t from = names[k].at;
      ((items[k] = items[from]), ...);
      names[k].at = Done;
      k = from;
    }
    std::apply([&](const T&... h) { ((items[k] = h), ...); }, held);
    names[k].at = Done;
  }
}

// The entries that lose their natural keys (another name comes first, or the key is
// reserved), each with its alias with number 2, made while its name is at hand: its row of
// aliases is made from it, and its slot is fetched while the losers before it are given theirs.
struct Losers {
  std::vector<std::uint32_t> entries;
  std::vector<ShortKey> firsts;
  NameOrder order;  // of their names

  void add(std::span<const Entry> all, std::uint32_t i) {
    entries.push_back(i);
    firsts.push_back(alias_key(all[i].name, 2));
    order.take(all[i].name);
  }
  // Takes the place of the one whose holder is `holder`, or adds `i`.
  void contest(std::span<const Entry> all, std::uint32_t i, std::uint32_t& holder) {
    if (KeyTable::is_reserved(holder) || !(all[i].name < all[holder].name)) {
      add(all, i);
    } else {
      add(all, holder);
      holder = i;
    }
  }
};

// Holds the natural key of every entry not kept (kept[i]; kept may be empty for none).
void hold_natural_keys(std::span<const Entry> entries, const std::vector<std::uint8_t>& kept,
                       KeyTable& table, Losers& losers) {
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    if (i + LookAhead < entries.size()) table.prefetch(entries[i + LookAhead].key);
    if (!kept.empty() && kept[i]) continue;
    const auto [holder, added] = table.hold(i);
    if (!added) losers.contest(entries, i, *holder);
  }
}

// As hold_natural_keys, on the threads of `run`, each holding the keys of one part of the
// table. A key whose look-up would go on past the end of its part is held afterwards, on this
// thread: every entry of that key is then one of those, since they all look it up along the
// same slots, so which of them keeps the key is as before.
void hold_natural_keys_in_parts(std::span<const Entry> entries,
                                const std::vector<std::uint8_t>& kept, KeyTable& table,
                                Losers& losers, const RunTasks& run) {
  constexpr std::uint8_t NoPart = 0xFF;
  std::vector<std::uint8_t> part_of(entries.size());
  const std::size_t span = (entries.size() + Parts - 1) / Parts;
  run(Parts, [&](std::size_t task) {
    const std::size_t end = std::min(entries.size(), (task + 1) * span);
    for (std::size_t i = task * span; i < end; ++i) {
      part_of[i] = !kept.empty() && kept[i]
                       ? NoPart
                       : static_cast<std::uint8_t>(table.part_of(entries[i].key, Parts));
    }
  });
  std::vector<Losers> found(Parts);
  std::vector<std::vector<std::uint32_t>> past_the_end(Parts);
  run(Parts, [&](std::size_t part) {
    std::vector<std::uint32_t> own;
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
      if (part_of[i] == part) own.push_back(i);
    }
    Losers& mine = found[part];
    for (std::size_t k = 0; k < own.size(); ++k) {
      if (k + LookAhead < own.size()) table.prefetch(entries[own[k + LookAhead]].key);
      bool added = false;
      std::uint32_t* holder = table.hold_in_part(own[k], Parts, added);
      if (holder == nullptr) {
        past_the_end[part].push_back(own[k]);
      } else if (!added) {
        mine.contest(entries, own[k], *holder);
      }
    }
    mine.order.settle([&](std::uint32_t at) { return entries[mine.entries[at]].name; });
  });
  std::size_t count = losers.entries.size();
  for (std::size_t part = 0; part < Parts; ++part) {
    count += found[part].entries.size() + past_the_end[part].size();
  }
  losers.entries.reserve(count);
  losers.firsts.reserve(count);
  losers.order.reserve(count);
  for (Losers& part : found) {
    losers.entries.insert(losers.entries.end(), part.entries.begin(), part.entries.end());
    losers.firsts.insert(losers.firsts.end(), part.firsts.begin(), part.firsts.end());
    losers.order.append(part.order);
    part = {};
  }
  for (const std::vector<std::uint32_t>& part : past_the_end) {
    for (std::uint32_t i : part) {
      const auto [holder, added] = table.hold(i);
      if (!added) losers.contest(entries, i, *holder);
    }
  }
}

void sort_by_name(std::vector<std::uint32_t>& order, std::span<const Entry> entries) {
  if (order.size() < 2) return;
  NameOrder names;
  for (std::uint32_t i : order) names.take(entries[i].name);
  put_in_order(names.sorted([&](std::uint32_t at) { return entries[order[at]].name; }), order);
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
                       NaturalKeys naturals_are, const RunTasks* run) {
  if (naturals_are == NaturalKeys::Make) {
    for (Entry& e : entries) e.key = natural_key(e.name);
  }
  const bool with_previous = previous != nullptr && !previous->empty();
  scratch.kept.assign(with_previous ? entries.size() : 0, 0);
  std::vector<ShortKey>& naturals = scratch.naturals;
  naturals.clear();
  if (with_previous) {
    for (const Entry& e : entries) naturals.push_back(e.key);
    keep_previous_keys(entries, scratch, *previous);
  }
  KeyTable& table = scratch.table;
  table.reset(entries.size() + (with_previous ? previous->keys().size() : 0), entries);
  if (with_previous) {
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
  std::vector<ShortKey>& firsts = scratch.first_aliases;
  {
    Losers lost{.entries = std::move(losers), .firsts = std::move(firsts), .order = {}};
    lost.entries.clear();
    lost.firsts.clear();
    if (run != nullptr && *run && entries.size() >= ParallelFrom) {
      hold_natural_keys_in_parts(entries, scratch.kept, table, lost, *run);
    } else {
      hold_natural_keys(entries, scratch.kept, table, lost);
    }
    put_in_order(
        lost.order.sorted([&](std::uint32_t at) { return entries[lost.entries[at]].name; }),
        lost.entries, lost.firsts);
    losers = std::move(lost.entries);
    firsts = std::move(lost.firsts);
  }  // the names' order is given back before the aliases are given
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
      const ShortKey candidate = alias_in_row(firsts[k], number);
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
