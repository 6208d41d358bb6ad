#include "scan_names/key_table.h"

#include <bit>
#include <cstring>

namespace scan_names {

void KeyTable::reset(std::size_t keys) {
  // At most half full, so that a look-up ends after a probe or two.
  const std::size_t size = std::bit_ceil(std::max<std::size_t>(keys * 2, 16));
  slots_.assign(size, Slot{});
  mask_ = size - 1;
}

std::size_t KeyTable::slot_of(const ShortKey& key) const {
  std::uint64_t head = 0;
  std::uint64_t tail = 0;
  std::memcpy(&head, key.data(), 8);
  std::memcpy(&tail, key.data() + 8, KeyWidth - 8);
  const std::uint64_t mixed = (head ^ (tail * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
  return static_cast<std::size_t>(mixed >> 32) & mask_;
}

std::pair<std::uint32_t*, bool> KeyTable::insert(const ShortKey& key, std::uint32_t value) {
  for (std::size_t slot = slot_of(key);; slot = (slot + 1) & mask_) {
    Slot& s = slots_[slot];
    if (s.value == Empty) {
      s.key = key;
      s.value = value;
      return {&s.value, true};
    }
    if (s.key == key) return {&s.value, false};
  }
}

}  // namespace scan_names
