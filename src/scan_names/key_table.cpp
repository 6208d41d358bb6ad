#include "scan_names/key_table.h"

#include <bit>
#include <cstring>

namespace scan_names {

void KeyTable::reset(std::size_t keys, std::span<const Entry> entries) {
  // At most half full, so that a look-up ends after a probe or two.
  const std::size_t size = std::bit_ceil(std::max<std::size_t>(keys * 2, 16));
  slots_.assign(size, Slot{});
  mask_ = size - 1;
  entries_ = entries;
  reserved_.clear();
  notes_.clear();
}

std::uint64_t KeyTable::hash(const ShortKey& key) {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  std::memcpy(&head, key.data(), 8);
  std::memcpy(&tail, key.data() + 8, KeyWidth - 8);
  std::uint64_t mixed = (head ^ (tail * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
  // The low bits of a product depend only on the low bits of what was multiplied (here four
  // characters of each part of the key): folded with the high bits, the tag tells apart keys
  // that differ anywhere.
  mixed ^= mixed >> 29;
  mixed *= 0x94D049BB133111EBULL;
  return mixed ^ (mixed >> 32);
}

KeyTable::Slot& KeyTable::find(const ShortKey& key, std::uint32_t& tag) {
  const std::uint64_t mixed = hash(key);
  tag = static_cast<std::uint32_t>(mixed);
  for (std::size_t slot = first_slot(mixed);; slot = (slot + 1) & mask_) {
    Slot& s = slots_[slot];
    if (s.holder == Empty || (s.tag == tag && key_of(s.holder) == key)) return s;
  }
}

std::pair<std::uint32_t*, bool> KeyTable::hold(std::uint32_t entry) {
  std::uint32_t tag = 0;
  Slot& s = find(entries_[entry].key, tag);
  if (s.holder != Empty) return {&s.holder, false};
  s = {.tag = tag, .holder = entry};
  return {&s.holder, true};
}

std::uint32_t* KeyTable::hold_in_part(std::uint32_t entry, std::size_t parts, bool& added) {
  const ShortKey& key = entries_[entry].key;
  const std::uint64_t mixed = hash(key);
  const auto tag = static_cast<std::uint32_t>(mixed);
  const std::size_t part_size = slots_.size() / parts;
  for (std::size_t slot = first_slot(mixed);; ++slot) {
    Slot& s = slots_[slot];
    if (s.holder == Empty) {
      s = {.tag = tag, .holder = entry};
      added = true;
      return &s.holder;
    }
    if (s.tag == tag && key_of(s.holder) == key) {
      added = false;
      return &s.holder;
    }
    if ((slot + 1) % part_size == 0) return nullptr;  // the next slot is another part's
  }
}

bool KeyTable::reserve(const ShortKey& key) {
  return reserve_noted(key).first;
}

std::pair<bool, std::uint32_t> KeyTable::reserve_noted(const ShortKey& key) {
  std::uint32_t tag = 0;
  Slot& s = find(key, tag);
  if (s.holder != Empty) {
    return {false, is_reserved(s.holder) ? s.holder - ReservedFirst : NoNote};
  }
  const auto number = static_cast<std::uint32_t>(reserved_.size());
  s = {.tag = tag, .holder = ReservedFirst + number};
  reserved_.push_back(key);
  notes_.push_back(0);
  return {true, number};
}

}  // namespace scan_names
