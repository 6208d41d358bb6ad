#include "location_table/lookup_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "bytes/chunk.h"
#include "bytes/same_bytes.h"
#include "location_table/exact_lookup.h"

namespace location_table {
namespace {

constexpr std::size_t MinSlots = 16;
// The exact search answers this many lookups of a table that the expected line did not
// answer; the next builds the index. An exact search reads the table once, a build about as
// much as a few of them, so a table with a change or two is never indexed and one with many
// pays for its index at most twice.
constexpr std::uint32_t ExactMissesPerTable = 3;

// The finaliser of splitmix64: spreads every bit of the hash over the result.
std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBULL;
  h ^= h >> 31;
  return h;
}

// The hash of a line's key, its first 13 bytes (the 13th may be its zero).
std::uint64_t key_hash(const std::uint8_t* line) {
  return mix(bytes::load_word(line) * 0x9E3779B97F4A7C15ULL +
             bytes::load_word(line + KeyBytes - 8));
}

// The hash of a whole line of `length` characters; reads nothing behind its text.
std::uint64_t line_hash(const std::uint8_t* line, std::size_t length) {
  std::uint64_t h = length;
  std::size_t at = 0;
  for (; at + 8 <= length; at += 8) {
    h = (std::rotl(h, 23) ^ bytes::load_word(line + at)) * 0x9E3779B97F4A7C15ULL;
  }
  std::uint64_t rest = 0;
  std::memcpy(&rest, line + at, length - at);
  return mix(std::rotl(h, 23) ^ rest);
}

// The zero bytes of table[0, end), each the end of a line.
std::size_t count_lines(const std::uint8_t* table, std::size_t end) {
  std::size_t lines = 0;
  std::size_t at = 0;
  for (; at + bytes::ChunkBytes <= end; at += bytes::ChunkBytes) {
    lines += static_cast<std::size_t>(bytes::count_bits(bytes::Chunk(table + at).equal(0)));
  }
  for (; at < end; ++at) lines += table[at] == 0;
  return lines;
}

// `count` words in place of the old ones, which are given back first; left uninitialised, as
// a build clears only the part its table uses.
void replace(std::unique_ptr<std::uint64_t[]>& words, std::size_t count) {
  words.reset();
  words = std::make_unique_for_overwrite<std::uint64_t[]>(count);
}

// A used slot holds the upper 31 bits of the hash, a mark and the position + 1. A key's slot is
// marked once a second line with that key is seen: then its lines are in the slots of whole
// lines as well.
constexpr std::uint64_t TagBits = 0xFFFFFFFE00000000ULL;
constexpr std::uint64_t SharedKey = std::uint64_t{1} << 32;
std::uint64_t slot_value(std::uint64_t hash, std::uint32_t start) {
  return (hash & TagBits) | (static_cast<std::uint64_t>(start) + 1);
}
std::uint32_t slot_start(std::uint64_t slot) {
  return static_cast<std::uint32_t>(slot) - 1;
}
bool same_tag(std::uint64_t slot, std::uint64_t hash) {
  return ((slot ^ hash) & TagBits) == 0;
}

}  // namespace

void LookupIndex::release() {
  std::vector<std::uint32_t>().swap(starts_);
  listed_ = 0;
  starts_end_ = 0;
  key_slots_.reset();
  line_slots_.reset();
  slot_capacity_ = 0;
  built_ = false;
}

void LookupIndex::grow_list() {
  starts_.resize(std::max(MinSlots, 2 * starts_.size()));
}

void LookupIndex::build(std::span<const std::uint8_t> table, std::uint32_t table_end) {
  ++builds_;
  const std::uint8_t* data = table.data();
  // At most half the slots are used.
  const bool listed = starts_listed(table_end);
  const std::size_t lines = listed ? listed_ : count_lines(data, table_end);
  const std::size_t slots = std::bit_ceil(std::max(MinSlots, 2 * lines));
  if (slots > slot_capacity_) {
    replace(key_slots_, slots);
    replace(line_slots_, slots);
    slot_capacity_ = slots;
  }
  slot_mask_ = slots - 1;
  built_end_ = table_end;
  built_table_ = data;
  std::memset(key_slots_.get(), 0, slots * sizeof(std::uint64_t));
  std::memset(line_slots_.get(), 0, slots * sizeof(std::uint64_t));
  if (listed) {
    add_listed_lines(data, table_end);
    built_ = true;
    return;
  }

  // Sixteen positions at a time: behind each zero byte the next line starts.
  std::uint32_t start = 0;
  std::uint32_t at = 0;
  for (; at + bytes::ChunkBytes <= table_end; at += bytes::ChunkBytes) {
    for (bytes::ChunkMask zeros = bytes::Chunk(data + at).equal(0); zeros != 0;
         zeros &= zeros - 1) {
      const auto zero = at + static_cast<std::uint32_t>(std::countr_zero(zeros));
      add_line(data, start, zero - start);
      start = zero + 1;
    }
  }
  for (; at < table_end; ++at) {
    if (data[at] != 0) continue;
    add_line(data, start, at - start);
    start = at + 1;
  }
  built_ = true;
}

void LookupIndex::add_listed_lines(const std::uint8_t* table, std::uint32_t table_end) {
  const std::size_t count = listed_;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t end = i + 1 < count ? starts_[i + 1] : table_end;
    add_line(table, starts_[i], end - starts_[i] - 1);
  }
}

void LookupIndex::add_line(const std::uint8_t* table, std::uint32_t start, std::size_t length) {
  const std::uint8_t* line = table + start;
  if (length + 1 >= KeyBytes) {
    // The first line of each key. A key of one line answers a lookup by itself; for a key of
    // several, its lines go into the slots of whole lines too, and they answer.
    const std::uint64_t key = key_hash(line);
    std::size_t at = key & slot_mask_;
    for (; key_slots_[at] != 0; at = (at + 1) & slot_mask_) {
      const std::uint64_t slot = key_slots_[at];
      if (same_tag(slot, key) && std::memcmp(table + slot_start(slot), line, KeyBytes) == 0) break;
    }
    const std::uint64_t slot = key_slots_[at];
    if (slot == 0) {
      key_slots_[at] = slot_value(key, start);
      return;
    }
    if ((slot & SharedKey) == 0) {
      key_slots_[at] = slot | SharedKey;
      const std::uint32_t first = slot_start(slot);
      const auto* zero =
          static_cast<const std::uint8_t*>(std::memchr(table + first, 0, built_end_ - first));
      add_whole_line(table, first, static_cast<std::size_t>(zero - (table + first)));
    }
  }
  add_whole_line(table, start, length);
}

void LookupIndex::add_whole_line(const std::uint8_t* table, std::uint32_t start,
                                 std::size_t length) {
  // The first of identical lines: a lookup finds at most one slot that answers it.
  const std::uint8_t* line = table + start;
  const std::uint64_t whole = line_hash(line, length);
  std::size_t at = whole & slot_mask_;
  for (; line_slots_[at] != 0; at = (at + 1) & slot_mask_) {
    const std::uint64_t slot = line_slots_[at];
    const std::uint32_t other = slot_start(slot);
    // The other line is as long when its zero byte stands at the same place.
    if (same_tag(slot, whole) && other + std::uint64_t{length} < built_end_ &&
        std::memcmp(table + other, line, length + 1) == 0) {
      return;
    }
  }
  line_slots_[at] = slot_value(whole, start);
}

LookupAnswer LookupIndex::exact(std::span<const std::uint8_t> table, std::uint32_t table_end,
                                std::span<const std::uint8_t> line, std::size_t length) {
  ++exact_lookups_;
  const ExactAnswer answer = starts_listed(table_end)
                                 ? exact_search(table, table_end, listed(), line, length)
                                 : exact_search(table, table_end, line, length);
  if (answer.answer.found) expected_ = answer.match_end;
  return answer.answer;
}

LookupAnswer LookupIndex::look_up(std::span<const std::uint8_t> table, std::uint32_t table_end,
                                  std::span<const std::uint8_t> line, std::size_t length) {
  const std::uint8_t* data = table.data();
  // The table line at `start` is the scanned line: the same text and zero byte. Both are
  // starts of table lines, so the match is a whole line. Compared inline: a changed file's
  // line differs from the line expected a dozen bytes in, where a call of memcmp costs more
  // than the compare.
  const auto stands_at = [&](std::uint32_t start) {
    return start + std::uint64_t{length} < table_end &&
           bytes::same_bytes(data + start, line.data(), length + 1);
  };
  // The line right behind the last line found; or one line further on, behind a file that
  // was removed or changed since.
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
  if (++misses_ <= ExactMissesPerTable) return exact(table, table_end, line, length);
  if (!built_ || built_end_ != table_end || built_table_ != data) build(table, table_end);

  const auto found = [&](std::uint32_t start) {
    expected_ = start + static_cast<std::uint32_t>(length + 1);
    return LookupAnswer{.found = true, .name_matched = length + 1 >= KeyBytes};
  };
  const auto among_whole_lines = [&]() -> std::optional<std::uint32_t> {
    const std::uint64_t whole = line_hash(line.data(), length);
    for (std::size_t at = whole & slot_mask_; line_slots_[at] != 0; at = (at + 1) & slot_mask_) {
      const std::uint64_t slot = line_slots_[at];
      if (same_tag(slot, whole) && stands_at(slot_start(slot))) return slot_start(slot);
    }
    return std::nullopt;
  };
  if (length + 1 < KeyBytes) {
    const auto start = among_whole_lines();
    return start ? found(*start) : LookupAnswer{};
  }
  const std::uint64_t key = key_hash(line.data());
  for (std::size_t at = key & slot_mask_; key_slots_[at] != 0; at = (at + 1) & slot_mask_) {
    const std::uint64_t slot = key_slots_[at];
    const std::uint32_t first = slot_start(slot);
    if (!same_tag(slot, key) || std::memcmp(data + first, line.data(), KeyBytes) != 0) continue;
    if ((slot & SharedKey) == 0) {
      if (stands_at(first)) return found(first);
    } else if (const auto start = among_whole_lines()) {
      return found(*start);
    }
    return {.found = false, .name_matched = true, .matched_line = first};
  }
  return {};
}

}  // namespace location_table
