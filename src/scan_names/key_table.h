// A hash table of 8.3 keys, each with a number: the keys of one directory, found in constant
// time, so that giving out keys costs no more than reading the directory.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "scan_names/short_name.h"

namespace scan_names {

class KeyTable {
 public:
  static constexpr std::uint32_t Empty = UINT32_MAX;

  // Empties the table and makes room for `keys` keys.
  void reset(std::size_t keys);
  // Gives its memory back.
  void release() { *this = {}; }
  // The value slot of `key`, and whether the key was added now (with `value`).
  std::pair<std::uint32_t*, bool> insert(const ShortKey& key, std::uint32_t value);

 private:
  std::size_t slot_of(const ShortKey& key) const;

  struct Slot {
    ShortKey key;
    std::uint32_t value = Empty;  // Empty where no key is
  };
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

}  // namespace scan_names
