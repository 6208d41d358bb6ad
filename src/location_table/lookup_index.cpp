#include "location_table/lookup_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "bytes/chunk.h"
#include "location_table/exact_lookup.h"

namespace compare {
namespace {

constexpr std::uint8_t Blank = ' ';
// A file line's key has blanks here: behind the name and behind the extension.
constexpr std::size_t NameEndColumn = 8;
constexpr std::size_t KeyEndColumn = 12;
constexpr std::size_t MinSlots = 16;
// The exact search answers this many lookups of a table that the expected line did not
// answer; the next builds the index. An exact search reads the table once, a build about as
// much as a few of them, so a table with a change or two is never indexed and one with many
// pays for its index at most twice.
constexpr std::uint32_t ExactMissesPerTable = 3;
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

// The 13 bytes of a key as two overlapping words.
std::uint64_t key_hash(const std::uint8_t* key) {
  return mix(bytes::load_word(key) * 0x9E3779B97F4A7C15ULL + bytes::load_word(key + KeyBytes - 8));
}

// Where a key may start inside a line: a key never begins with a blank and has its blanks
// behind the name and the extension.
bool may_start_key(const std::uint8_t* at) {
  return at[0] != Blank && at[NameEndColumn] == Blank && at[KeyEndColumn] == Blank;
}

// How many bytes of a zero_bytes answer have their high bit set (the hardware may lack a
// popcount instruction).
std::size_t marked_bytes(std::uint64_t high_bits) {
  return static_cast<std::size_t>(((high_bits >> 7) * 0x0101010101010101ULL) >> 56);
}

struct TableCounts {
  std::size_t lines = 0;    // at least as many as the lines that go into the slots
  std::size_t windows = 0;  // at least as many as the windows that go into the filter
};

// One quick pass, eight positions at a time: the zero bytes, each the end of a line, and the
// positions with the shape of a key, inside a line, at its start or across its end.
TableCounts count_table(const std::uint8_t* table, std::size_t size) {
  constexpr std::uint64_t Blanks = 0x0101010101010101ULL * Blank;
  constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
  TableCounts counts;
  std::size_t p = 0;
  for (; p + KeyEndColumn + 8 <= size; p += 8) {
    const std::uint64_t here = bytes::load_word(table + p);
    const std::uint64_t starts = ~bytes::zero_bytes(here ^ Blanks) & HighBits;
    const std::uint64_t name_ends =
        bytes::zero_bytes(bytes::load_word(table + p + NameEndColumn) ^ Blanks);
    const std::uint64_t key_ends =
        bytes::zero_bytes(bytes::load_word(table + p + KeyEndColumn) ^ Blanks);
    counts.lines += marked_bytes(bytes::zero_bytes(here));
    counts.windows += marked_bytes(starts & name_ends & key_ends);
  }
  for (; p < size; ++p) {
    counts.lines += table[p] == 0;
    counts.windows += p + KeyBytes <= size && may_start_key(table + p);
  }
  return counts;
}

struct IndexSize {
  std::size_t slots;
  std::size_t filter_words;
};

// At most half the slots are used.
IndexSize index_size(const std::uint8_t* table, std::size_t table_end) {
  if (table_end < CountedFrom) {
    return {std::bit_ceil(std::max(MinSlots, 2 * (table_end / MinIndexedLineBytes + 1))),
            std::bit_ceil(std::max(MinFilterWords, FilterBitsPerTableByte * table_end / 64))};
  }
  const TableCounts counts = count_table(table, table_end);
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

// Whether the 13 bytes at `at` hold no zero byte: a key can stand there.
bool zero_free_key(const std::uint8_t* at) {
  return (bytes::zero_bytes(bytes::load_word(at)) |
          bytes::zero_bytes(bytes::load_word(at + KeyBytes - 8))) == 0;
}

}  // namespace

void LookupIndex::release() {
  key_slots_.reset();
  filter_.reset();
  slot_capacity_ = filter_capacity_ = 0;
  built_ = false;
}

void LookupIndex::build(std::span<const std::uint8_t> table, std::uint32_t table_end) {
  ++builds_;
  const std::uint8_t* data = table.data();
  const auto [slots, filter_words] = index_size(data, table_end);
  if (slots > slot_capacity_) {
    replace(key_slots_, slots);
    slot_capacity_ = slots;
  }
  if (filter_words > filter_capacity_) {
    replace(filter_, filter_words);
    filter_capacity_ = filter_words;
  }
  slot_mask_ = slots - 1;
  filter_mask_ = filter_words - 1;
  built_end_ = table_end;
  built_table_ = data;
  std::memset(key_slots_.get(), 0, slots * sizeof(std::uint64_t));
  std::memset(filter_.get(), 0, filter_words * sizeof(std::uint64_t));

  // Sixteen positions at a time: the line starts (behind each zero byte) go into the slots,
  // the key-shaped windows elsewhere into the filter. A window that runs across a line's end
  // can agree with no key; letting it in only costs the filter a few bits.
  std::uint32_t at = 0;
  bytes::ChunkMask start_carry = 1;  // position 0 starts a line
  constexpr bytes::ChunkMask Positions = (bytes::ChunkMask{1} << bytes::ChunkBytes) - 1;
  for (; at + KeyEndColumn + bytes::ChunkBytes <= table_end; at += bytes::ChunkBytes) {
    const bytes::Chunk here(data + at);
    const bytes::ChunkMask zeros = here.equal(0);
    const bytes::ChunkMask starts = ((zeros << 1) | start_carry) & Positions;
    start_carry = zeros >> (bytes::ChunkBytes - 1);
    const bytes::ChunkMask windows = ~(here.equal(Blank) | zeros | starts) & Positions &
                                     bytes::Chunk(data + at + NameEndColumn).equal(Blank) &
                                     bytes::Chunk(data + at + KeyEndColumn).equal(Blank);
    for (bytes::ChunkMask m = starts; m != 0; m &= m - 1) {
      add_line_start(data, at + static_cast<std::uint32_t>(std::countr_zero(m)));
    }
    for (bytes::ChunkMask m = windows; m != 0; m &= m - 1) {
      add_to_filter(key_hash(data + at + std::countr_zero(m)));
    }
  }
  for (; at < table_end; ++at) {
    if (at == 0 || data[at - 1] == 0) {
      add_line_start(data, at);
    } else if (at + KeyBytes <= table_end && data[at] != 0 && may_start_key(data + at)) {
      add_to_filter(key_hash(data + at));
    }
  }
  built_ = true;
}

void LookupIndex::add_line_start(const std::uint8_t* table, std::uint32_t start) {
  // Only a line of 13 characters or more can begin with a key.
  if (std::uint64_t{start} + KeyBytes > built_end_ || !zero_free_key(table + start)) return;
  // Lines with the same key stand one behind the other in the order of the table: the first
  // is where the first name match begins.
  const std::uint64_t key = key_hash(table + start);
  std::size_t at = key & slot_mask_;
  while (key_slots_[at] != 0) at = (at + 1) & slot_mask_;
  key_slots_[at] = slot_value(key, start);
}

void LookupIndex::add_to_filter(std::uint64_t hash) {
  filter_[hash & filter_mask_] |= filter_bits(hash);
}

bool LookupIndex::may_occur_inside(std::uint64_t hash) const {
  const std::uint64_t bits = filter_bits(hash);
  return (filter_[hash & filter_mask_] & bits) == bits;
}

LookupAnswer LookupIndex::exact(std::span<const std::uint8_t> table, std::uint32_t table_end,
                                std::span<const std::uint8_t> line, std::size_t length) {
  ++exact_lookups_;
  const ExactAnswer answer = exact_search(table, table_end, line, length);
  if (answer.answer.found) expected_ = answer.match_end;
  return answer.answer;
}

LookupAnswer LookupIndex::look_up(std::span<const std::uint8_t> table, std::uint32_t table_end,
                                  std::span<const std::uint8_t> line, std::size_t length) {
  const std::uint8_t* data = table.data();
  // The line with its zero byte, right behind the last line found; or one line further on,
  // behind a file that was removed or changed since.
  const auto stands_at = [&](std::uint32_t start) {
    return start + std::uint64_t{length} < table_end &&
           std::memcmp(data + start, line.data(), length + 1) == 0;
  };
  std::uint32_t where = expected_;
  bool expected_line = stands_at(where);
  if (!expected_line && expected_ < table_end) {
    const void* zero = std::memchr(data + expected_, 0, table_end - expected_);
    if (zero != nullptr) {
      where = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(zero) - data + 1);
      expected_line = stands_at(where);
    }
  }
  if (expected_line) {
    ++expected_hits_;
    expected_ = where + static_cast<std::uint32_t>(length + 1);
    return {.found = true, .name_matched = length + 1 >= KeyBytes};
  }
  if (length < KeyBytes || !may_start_key(line.data()) || ++misses_ <= ExactMissesPerTable) {
    return exact(table, table_end, line, length);
  }
  if (!built_ || built_end_ != table_end || built_table_ != data) build(table, table_end);

  const std::uint64_t key = key_hash(line.data());
  if (may_occur_inside(key)) return exact(table, table_end, line, length);

  // The key occurs at line starts only, so a full match is a whole table line with that key.
  LookupAnswer answer;
  for (std::size_t at = key & slot_mask_;; at = (at + 1) & slot_mask_) {
    const std::uint64_t slot = key_slots_[at];
    if (slot == 0) return answer;
    const std::uint32_t start = slot_start(slot);
    if (!same_tag(slot, key) || std::memcmp(data + start, line.data(), KeyBytes) != 0) continue;
    if (!answer.name_matched) {
      answer.name_matched = true;
      answer.matched_line = start;
    }
    if (start + std::uint64_t{length} < table_end &&
        std::memcmp(data + start, line.data(), length + 1) == 0) {
      answer.found = true;
      expected_ = start + static_cast<std::uint32_t>(length + 1);
      return answer;
    }
  }
}

}  // namespace compare
