#include "commands/location_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace commands {
namespace {

bool same_text(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

LocationLines::Key LocationLines::key_of(std::span<const std::uint8_t> line) {
  std::array<std::uint8_t, 16> padded{};
  std::memcpy(padded.data(), line.data(), std::min(line.size(), KeyBytes));
  // The first byte in the highest bits, on any machine.
  const auto word = [&padded](std::size_t at) {
    std::uint64_t value = 0;
    std::memcpy(&value, padded.data() + at, sizeof value);
    if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
    return value;
  };
  return Key{word(0), word(8)};
}

void LocationLines::clear() {
  bytes_.clear();
  lines_.clear();
  cursor_ = 0;
  seen_ = 0;
  ascending_ = true;
  indexed_ = false;
}

void LocationLines::add(std::span<const std::uint8_t> line, std::uint64_t size) {
  const Key key = key_of(line);
  if (ascending_ && !lines_.empty() && !(last_key_ < key)) ascending_ = false;
  last_key_ = key;
  const std::size_t offset = bytes_.size();
  lines_.push_back(Line{key, size, static_cast<std::uint32_t>(offset),
                        static_cast<std::uint32_t>(line.size()), None, false});
  bytes_.resize(offset + line.size());
  std::memcpy(bytes_.data() + offset, line.data(), line.size());
}

LineMatch LocationLines::take(std::size_t at, std::span<const std::uint8_t> line,
                              std::uint64_t& same_size) {
  Line& matched = lines_[at];
  if (!matched.seen) ++seen_;
  matched.seen = true;
  cursor_ = at + 1;
  if (!same_text(text(matched), line)) return LineMatch::Changed;
  same_size = matched.size;
  return LineMatch::Same;
}

LineMatch LocationLines::match(std::span<const std::uint8_t> line, std::uint64_t& same_size) {
  for (std::size_t at = cursor_; at < lines_.size() && at < cursor_ + 2; ++at) {
    if (same_text(text(lines_[at]), line)) return take(at, line, same_size);
  }
  const std::uint32_t first = find_key(key_of(line));
  if (first == None) return LineMatch::New;
  for (std::uint32_t at = first; indexed_ && at != None; at = lines_[at].next_same_key) {
    if (same_text(text(lines_[at]), line)) return take(at, line, same_size);
  }
  return take(first, line, same_size);
}

std::uint32_t LocationLines::find_key(const Key& key) {
  if (ascending_) {
    const auto found =
        std::lower_bound(lines_.begin(), lines_.end(), key,
                         [](const Line& line, const Key& wanted) { return line.key < wanted; });
    if (found == lines_.end() || !(found->key == key)) return None;
    return static_cast<std::uint32_t>(found - lines_.begin());
  }
  if (!indexed_) build_index();
  return slot_of(key);
}

std::uint32_t& LocationLines::slot_of(const Key& key) {
  std::uint64_t hash = (key.first ^ (key.rest * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
  hash ^= hash >> 31;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    std::uint32_t& slot = slots_[at];
    if (slot == None || lines_[slot].key == key) return slot;
  }
}

void LocationLines::build_index() {
  indexed_ = true;
  std::size_t capacity = 16;
  while (capacity < 2 * lines_.size()) capacity *= 2;
  slots_.assign(capacity, None);
  // From the last line back, so that each key's chain runs in file order.
  for (std::size_t i = lines_.size(); i-- > 0;) {
    std::uint32_t& slot = slot_of(lines_[i].key);
    lines_[i].next_same_key = slot;
    slot = static_cast<std::uint32_t>(i);
  }
}

std::uint64_t LocationLines::missing() {
  if (seen_ == lines_.size()) return 0;
  // Each line a key of its own.
  if (ascending_) return lines_.size() - seen_;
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
