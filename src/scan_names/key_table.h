// A hash table of 8.3 keys, each held by an entry of the directory or reserved: the keys of
// one directory, found in constant time, so that giving out keys costs no more than reading
// the directory. A slot is eight bytes (a directory of a million names needs 16 MiB): the key of
// an entry's slot is read from the entry itself, a reserved key from the table's own store.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "scan_names/entry.h"
#include "scan_names/short_name.h"

namespace scan_names {

class KeyTable {
 public:
  // Empties the table and makes room for `keys` keys, held by `entries` or reserved.
  void reset(std::size_t keys, std::span<const Entry> entries);

  // Where `entry`, whose key must be entries[entry].key and stay so while it holds it, holds
  // its key: the holder's slot, and whether the key was added now (held by `entry`). The slot
  // takes another entry with the same key, or is reserved (is_reserved()).
  std::pair<std::uint32_t*, bool> hold(std::uint32_t entry);

  // For holding keys on several threads at once: the slots in `parts` (a power of two, far
  // fewer than the slots) runs of one size, a key in the run of its first slot (part_of).
  // hold_in_part is hold() touching only the run of the key's part, or nothing (null) where the
  // look-up would go on past its end: so the holds of keys of different parts may run at once, and
  // the table is as if its keys were held one at a time.
  std::size_t part_of(const ShortKey& key, std::size_t parts) const {
    return first_slot(hash(key)) / (slots_.size() / parts);
  }
  std::uint32_t* hold_in_part(std::uint32_t entry, std::size_t parts, bool& added);
  // Adds `key` as reserved, held by no entry; false where the table has it already.
  bool reserve(const ShortKey& key);
  static bool is_reserved(std::uint32_t holder) { return holder >= ReservedFirst; }
  // As reserve(), and where the key is reserved (now or before), the number of a note kept
  // beside it for the caller (0 until set); NoNote where an entry holds the key.
  static constexpr std::uint32_t NoNote = UINT32_MAX;
  std::pair<bool, std::uint32_t> reserve_noted(const ShortKey& key);
  std::uint32_t& note(std::uint32_t number) { return notes_[number]; }
  // Starts fetching the slot where `key` would be, for a look-up soon after.
  void prefetch(const ShortKey& key) const { __builtin_prefetch(&slots_[first_slot(hash(key))]); }

 private:
  static constexpr std::uint32_t Empty = UINT32_MAX;
  static constexpr std::uint32_t ReservedFirst = 1u << 31;

  struct Slot {
    std::uint32_t tag = 0;         // bits of the key's hash, so that a look-up seldom reads a key
    std::uint32_t holder = Empty;  // an entry, ReservedFirst + a reserved key, or Empty
  };
  const ShortKey& key_of(std::uint32_t holder) const {
    return is_reserved(holder) ? reserved_[holder - ReservedFirst] : entries_[holder].key;
  }
  // Its high half picks the first slot, its low half is the tag.
  static std::uint64_t hash(const ShortKey& key);
  std::size_t first_slot(std::uint64_t mixed) const {
    return static_cast<std::size_t>(mixed >> 32) & mask_;
  }
  // The slot of `key`: where it is, or the empty slot it would take.
  Slot& find(const ShortKey& key, std::uint32_t& tag);

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::span<const Entry> entries_;
  std::vector<ShortKey> reserved_;
  std::vector<std::uint32_t> notes_;  // by reserved key
};

}  // namespace scan_names
