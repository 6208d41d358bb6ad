#include "location_table/lookup_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "location_table/exact_lookup.h"

namespace compare {
namespace {

constexpr std::uint8_t Blank = ' ';
// A file line's key has blanks here: behind the name and behind the extension.
constexpr std::size_t NameEndColumn = 8;
constexpr std::size_t KeyEndColumn = 12;
constexpr std::size_t MinSlots = 16;
// Shortest indexed line: its text holds a whole key.
constexpr std::size_t MinIndexedLineBytes = KeyBytes + 1;  // with its zero byte
// A table below this size is sized by its bytes alone, which costs nothing to know: its
// memory stays small, and a location of a few dozen files costs no counting pass. A larger one
// is sized by what it holds, so that the index follows its lines and not its bytes.
constexpr std::size_t CountedFrom = 256 * 1024;
constexpr std::size_t FilterBitsPerTableByte = 8;  // for a table sized by its bytes
// The filter: bits for each window, set by as many hashes, keep the share of keys that it
// wrongly sends to the exact search (a pass over the whole table) very small. A window's bits
// lie in one word, so a query reads one place of memory.
constexpr std::size_t FilterBitsPerWindow = 64;
constexpr int FilterHashes = 4;
constexpr std::size_t MinFilterWords = 8;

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

// The high bit of every byte of `word` that is zero.
std::uint64_t zero_bytes(std::uint64_t word) {
  constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;
  return ~(((word & Low7) + Low7) | word | Low7);
}

// How many bytes of a zero_bytes answer have their high bit set (the hardware may lack a
// popcount instruction).
std::size_t marked_bytes(std::uint64_t high_bits) {
  return static_cast<std::size_t>(((high_bits >> 7) * 0x0101010101010101ULL) >> 56);
}

struct TableCounts {
  std::size_t lines = 0;    // at least as many as the lines that go into the two maps
  std::size_t windows = 0;  // at least as many as the windows that go into the filter
};

// One quick pass, eight positions at a time: the zero bytes, each the end of a line, and the
// positions with the shape of a key, inside a line, at its start or across its end.
TableCounts count_table(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::uint64_t Blanks = 0x0101010101010101ULL * Blank;
  constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
  TableCounts counts;
  std::size_t p = 0;
  for (; p + KeyEndColumn + 8 <= size; p += 8) {
    const std::uint64_t here = load64(bytes + p);
    const std::uint64_t starts = ~zero_bytes(here ^ Blanks) & HighBits;
    const std::uint64_t name_ends = zero_bytes(load64(bytes + p + NameEndColumn) ^ Blanks);
    const std::uint64_t key_ends = zero_bytes(load64(bytes + p + KeyEndColumn) ^ Blanks);
    counts.lines += marked_bytes(zero_bytes(here));
    counts.windows += marked_bytes(starts & name_ends & key_ends);
  }
  for (; p < size; ++p) {
    counts.lines += bytes[p] == 0;
    counts.windows += p + KeyBytes <= size && may_start_key(bytes + p);
  }
  return counts;
}

struct IndexSize {
  std::size_t slots;  // of each map
  std::size_t filter_words;
};

// The maps use at most half their slots.
IndexSize index_size(const std::uint8_t* bytes, std::size_t table_end) {
  if (table_end < CountedFrom) {
    return {std::bit_ceil(std::max(MinSlots, 2 * (table_end / MinIndexedLineBytes + 1))),
            std::bit_ceil(std::max(MinFilterWords, FilterBitsPerTableByte * table_end / 64))};
  }
  const TableCounts counts = count_table(bytes, table_end);
  return {std::bit_ceil(std::max(MinSlots, 2 * counts.lines)),
          std::bit_ceil(std::max(MinFilterWords, FilterBitsPerWindow * counts.windows / 64))};
}

// A window's bits in its word of the filter, from the upper half of its hash; the lower half
// chooses the word.
std::uint64_t filter_bits(std::uint64_t hash) {
  std::uint64_t bits = 0;
  for (int i = 0; i < FilterHashes; ++i) bits |= std::uint64_t{1} << (hash >> (32 + 6 * i) & 63);
  return bits;
}

// `count` words in place of the old ones, which are given back first; left uninitialised, as
// a build clears only the part its table uses.
void replace(std::unique_ptr<std::uint64_t[]>& words, std::size_t count) {
  words.reset();
  words = std::make_unique_for_overwrite<std::uint64_t[]>(count);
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

void LookupIndex::release() {
  line_slots_.reset();
  key_slots_.reset();
  filter_.reset();
  slot_capacity_ = filter_capacity_ = 0;
  built_ = false;
}

void LookupIndex::build(std::span<const std::uint8_t> table, std::uint32_t table_end) {
  const std::uint8_t* bytes = table.data();
  const auto [slots, filter_words] = index_size(bytes, table_end);
  if (slots > slot_capacity_) {
    replace(line_slots_, slots);
    replace(key_slots_, slots);
    slot_capacity_ = slots;
  }
  if (filter_words > filter_capacity_) {
    replace(filter_, filter_words);
    filter_capacity_ = filter_words;
  }
  slot_mask_ = slots - 1;
  filter_mask_ = filter_words - 1;
  std::memset(line_slots_.get(), 0, slots * sizeof(std::uint64_t));
  std::memset(key_slots_.get(), 0, slots * sizeof(std::uint64_t));
  std::memset(filter_.get(), 0, filter_words * sizeof(std::uint64_t));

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
    if (may_start_key(text + offset)) add_to_filter(key_hash(text + offset));
  }
}

void LookupIndex::add_to_filter(std::uint64_t hash) {
  filter_[hash & filter_mask_] |= filter_bits(hash);
}

bool LookupIndex::may_occur_inside(std::uint64_t hash) const {
  const std::uint64_t bits = filter_bits(hash);
  return (filter_[hash & filter_mask_] & bits) == bits;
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
