#include "commands/location_lines.h"

#include <algorithm>
#include <cstring>

namespace commands {
namespace {

constexpr std::size_t KeyBytes = 13;

struct Key {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
};

// A line shorter than its key is padded with zero bytes, which no line's text holds: such a
// line shares its key only with the same line, as in the comparison's byte-wise search.
Key key_of(std::span<const std::uint8_t> line) {
  std::uint8_t padded[16] = {};
  std::memcpy(padded, line.data(), std::min(line.size(), KeyBytes));
  Key key;
  std::memcpy(&key.low, padded, 8);
  std::memcpy(&key.high, padded + 8, 8);
  return key;
}

std::uint64_t hash_of(std::uint64_t low, std::uint64_t high) {
  const std::uint64_t h = (low ^ (high * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
  return h ^ (h >> 31);
}

bool same_text(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

void LocationLines::clear() {
  bytes_.clear();
  lines_.clear();
  cursor_ = 0;
  seen_ = 0;
  indexed_ = false;
}

void LocationLines::add(std::span<const std::uint8_t> line) {
  const Key key = key_of(line);
  lines_.push_back(Line{static_cast<std::uint32_t>(bytes_.size()),
                        static_cast<std::uint32_t>(line.size()), key.low, key.high, None, false});
  bytes_.insert(bytes_.end(), line.begin(), line.end());
}

std::uint32_t& LocationLines::slot_of(std::uint64_t low, std::uint64_t high) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash_of(low, high) & mask;; at = (at + 1) & mask) {
    std::uint32_t& slot = slots_[at];
    if (slot == None || (lines_[slot].key_low == low && lines_[slot].key_high == high)) {
      return slot;
    }
  }
}

void LocationLines::build_index() {
  indexed_ = true;
  std::size_t capacity = 16;
  while (capacity < 2 * lines_.size()) capacity *= 2;
  slots_.assign(capacity, None);
  // From the last line back, so that each key's chain runs in file order.
  for (std::size_t i = lines_.size(); i-- > 0;) {
    Line& line = lines_[i];
    std::uint32_t& slot = slot_of(line.key_low, line.key_high);
    line.next_same_key = slot;
    slot = static_cast<std::uint32_t>(i);
  }
}

LineMatch LocationLines::match(std::span<const std::uint8_t> line) {
  if (cursor_ < lines_.size() && same_text(text(lines_[cursor_]), line)) {
    Line& expected = lines_[cursor_++];
    if (!expected.seen) ++seen_;
    expected.seen = true;
    return LineMatch::Same;
  }
  if (lines_.empty()) return LineMatch::New;
  if (!indexed_) build_index();
  const Key key = key_of(line);
  const std::uint32_t first = slot_of(key.low, key.high);
  if (first == None) return LineMatch::New;
  std::uint32_t hit = first;
  for (std::uint32_t at = first; at != None; at = lines_[at].next_same_key) {
    if (same_text(text(lines_[at]), line)) {
      hit = at;
      break;
    }
  }
  Line& matched = lines_[hit];
  if (!matched.seen) ++seen_;
  matched.seen = true;
  cursor_ = hit + 1;
  return same_text(text(matched), line) ? LineMatch::Same : LineMatch::Changed;
}

std::uint64_t LocationLines::missing() {
  if (seen_ == lines_.size()) return 0;
  if (!indexed_) build_index();
  std::uint64_t count = 0;
  for (const std::uint32_t first : slots_) {
    if (first == None) continue;
    bool key_seen = false;
    std::uint64_t lines = 0;
    for (std::uint32_t at = first; at != None; at = lines_[at].next_same_key) {
      key_seen = key_seen || lines_[at].seen;
      ++lines;
    }
    if (!key_seen) count += lines;
  }
  return count;
}

}  // namespace commands
