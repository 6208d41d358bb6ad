// A hash table of 8.3 keys, each with a number: the keys of one directory, found in constant
// time, so that giving out keys costs no more than reading the directory.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "scantree/short_name.h"

namespace scantree {

class KeyTable {
 public:
  static constexpr std::uint32_t Empty = UINT32_MAX;

  // Empties the table and makes room for `keys` keys.
  void reset(std::size_t keys);
  // The value slot of `key`, and whether the key was added now (with `value`).
  std::pair<std::uint32_t*, bool> insert(const ShortKey& key, std::uint32_t value);

 private:
  std::size_t slot_of(const ShortKey& key) const;

  std::vector<ShortKey> keys_;
  std::vector<std::uint32_t> values_;  // Empty where no key is
  std::size_t mask_ = 0;
};

}  // namespace scantree
