#include "compare/lookup_index.h"

#include <bit>
#include <cstring>

#include "compare/exact_lookup.h"

namespace compare {
namespace {

constexpr std::uint8_t Blank = ' ';
// A file line's key has blanks here: behind the name and behind the extension.
constexpr std::size_t NameEndColumn = 8;
constexpr std::size_t KeyEndColumn = 12;
// Shortest indexed line: its text holds a whole key.
constexpr std::size_t MinIndexedLineBytes = KeyBytes + 1;  // with its zero byte
constexpr std::size_t FilterBitsPerTableByte = 8;
constexpr std::size_t MinSlots = 16;
constexpr std::size_t MinFilterBits = 512;

// The finaliser of splitmix64: spreads every bit of the hash over the result.
std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBULL;
  h ^= h >> 31;
  return h;
}

std::uint64_t load64(const std::uint8_t* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The 13 bytes of a key as two overlapping words.
std::uint64_t key_hash(const std::uint8_t* bytes) {
  return mix(load64(bytes) * 0x9E3779B97F4A7C15ULL + load64(bytes + KeyBytes - 8));
}

std::uint64_t line_hash(const std::uint8_t* bytes, std::size_t size) {
  std::uint64_t h = size;
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) h = (h ^ load64(bytes + at)) * 0x9E3779B97F4A7C15ULL;
  std::uint64_t tail = 0;
  std::memcpy(&tail, bytes + at, size - at);
  return mix(h ^ tail);
}

// Where a key may start inside a line: a key never begins with a blank and has its blanks
// behind the name and the extension.
bool may_start_key(const std::uint8_t* at) {
  return at[0] != Blank && at[NameEndColumn] == Blank && at[KeyEndColumn] == Blank;
}

std::size_t slots_for(std::size_t table_end) {
  return std::bit_ceil(std::max(MinSlots, 2 * (table_end / MinIndexedLineBytes + 1)));
}
std::size_t filter_bits_for(std::size_t table_end) {
  return std::bit_ceil(std::max(MinFilterBits, FilterBitsPerTableByte * table_end));
}

// A used slot holds the upper half of the hash beside the position + 1.
std::uint64_t slot_value(std::uint64_t hash, std::uint32_t start) {
  return (hash & 0xFFFFFFFF00000000ULL) | (static_cast<std::uint64_t>(start) + 1);
}
std::uint32_t slot_start(std::uint64_t slot) {
  return static_cast<std::uint32_t>(slot) - 1;
}
bool same_tag(std::uint64_t slot, std::uint64_t hash) {
  return (slot >> 32) == (hash >> 32);
}

}  // namespace

LookupIndex::LookupIndex(std::size_t table_bytes)
    : max_slots_(slots_for(table_bytes)),
      max_filter_words_(filter_bits_for(table_bytes) / 64),
      // Left uninitialised: a build clears only the part its table uses.
      line_slots_(std::make_unique_for_overwrite<std::uint64_t[]>(max_slots_)),
      key_slots_(std::make_unique_for_overwrite<std::uint64_t[]>(max_slots_)),
      filter_(std::make_unique_for_overwrite<std::uint64_t[]>(max_filter_words_)) {}

void LookupIndex::build(std::span<const std::uint8_t> table, std::uint32_t table_end) {
  const std::size_t slots = slots_for(table_end);
  const std::size_t filter_bits = filter_bits_for(table_end);
  slot_mask_ = slots - 1;
  filter_mask_ = filter_bits - 1;
  std::memset(line_slots_.get(), 0, slots * sizeof(std::uint64_t));
  std::memset(key_slots_.get(), 0, slots * sizeof(std::uint64_t));
  std::memset(filter_.get(), 0, filter_bits / 8);

  const std::uint8_t* bytes = table.data();
  std::uint32_t start = 0;
  while (start < table_end) {
    const void* zero = std::memchr(bytes + start, 0, table_end - start);
    const std::uint32_t end =
        zero == nullptr
            ? table_end
            : static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(zero) - bytes);
    if (end - start >= KeyBytes) add_line(bytes, start, end - start);
    start = end + 1;
  }
  built_ = true;
  built_end_ = table_end;
  built_table_ = bytes;
}

void LookupIndex::add_line(const std::uint8_t* table, std::uint32_t start, std::uint32_t length) {
  const std::uint8_t* text = table + start;

  const std::uint64_t whole = line_hash(text, length);
  for (std::size_t at = whole & slot_mask_;; at = (at + 1) & slot_mask_) {
    const std::uint64_t slot = line_slots_[at];
    if (slot == 0) {
      line_slots_[at] = slot_value(whole, start);
      break;
    }
    // An equal line is there already: one is enough to be found.
    const std::uint32_t other = slot_start(slot);
    if (same_tag(slot, whole) && std::memcmp(table + other, text, length + 1) == 0) break;
  }

  const std::uint64_t key = key_hash(text);
  for (std::size_t at = key & slot_mask_;; at = (at + 1) & slot_mask_) {
    const std::uint64_t slot = key_slots_[at];
    if (slot == 0) {
      key_slots_[at] = slot_value(key, start);
      break;
    }
    // The first line with this key stays: it is where the first name match begins.
    if (same_tag(slot, key) && std::memcmp(table + slot_start(slot), text, KeyBytes) == 0) break;
  }

  // Every further window inside the line's text that a key could agree with.
  for (std::uint32_t offset = 1; offset + KeyBytes <= length; ++offset) {
    if (!may_start_key(text + offset)) continue;
    const std::uint64_t h = key_hash(text + offset);
    const std::size_t first = h & filter_mask_;
    const std::size_t second = (h >> 32) & filter_mask_;
    filter_[first / 64] |= std::uint64_t{1} << (first % 64);
    filter_[second / 64] |= std::uint64_t{1} << (second % 64);
  }
}

bool LookupIndex::may_occur_inside(std::uint64_t key_hash) const {
  const std::size_t first = key_hash & filter_mask_;
  const std::size_t second = (key_hash >> 32) & filter_mask_;
  return (filter_[first / 64] >> (first % 64) & 1) != 0 &&
         (filter_[second / 64] >> (second % 64) & 1) != 0;
}

LookupAnswer LookupIndex::look_up(std::span<const std::uint8_t> table, std::uint32_t table_end,
                                  std::span<const std::uint8_t> line) {
  const std::size_t length = text_length(line);
  if (length < KeyBytes || length == line.size() || !may_start_key(line.data())) {
    ++exact_lookups_;
    return exact_lookup(table, table_end, line);
  }
  if (!built_ || built_end_ != table_end || built_table_ != table.data()) build(table, table_end);

  const std::uint64_t key = key_hash(line.data());
  if (may_occur_inside(key)) {
    ++exact_lookups_;
    return exact_lookup(table, table_end, line);
  }

  // The key occurs at line starts only, so a full match is a whole table line.
  LookupAnswer answer;
  const std::uint8_t* bytes = table.data();
  for (std::size_t at = key & slot_mask_;; at = (at + 1) & slot_mask_) {
    const std::uint64_t slot = key_slots_[at];
    if (slot == 0) return answer;
    const std::uint32_t start = slot_start(slot);
    if (same_tag(slot, key) && std::memcmp(bytes + start, line.data(), KeyBytes) == 0) {
      answer.name_matched = true;
      answer.matched_line = start;
      break;
    }
  }
  const std::uint64_t whole = line_hash(line.data(), length);
  for (std::size_t at = whole & slot_mask_;; at = (at + 1) & slot_mask_) {
    const std::uint64_t slot = line_slots_[at];
    if (slot == 0) return answer;
    const std::uint32_t start = slot_start(slot);
    if (same_tag(slot, whole) && start + length < table_end &&
        std::memcmp(bytes + start, line.data(), length + 1) == 0) {
      answer.found = true;
      return answer;
    }
  }
}

}  // namespace compare
