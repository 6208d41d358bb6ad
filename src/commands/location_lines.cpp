#include "commands/location_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>

#include "commands/same_bytes.h"

namespace commands {

LocationLines::Key LocationLines::key_of(std::span<const std::uint8_t> line) {
  // The first byte in the highest bits, on any machine.
  const auto word = [](const std::uint8_t* at) {
    std::uint64_t value = 0;
    std::memcpy(&value, at, sizeof value);
    if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
    return value;
  };
  if (line.size() >= 2 * sizeof(std::uint64_t)) {
    // Columns 13 to 15 left out.
    constexpr std::uint64_t Rest = ~std::uint64_t{0}
                                   << (8 * (2 * sizeof(std::uint64_t) - KeyBytes));
    return Key{word(line.data()), word(line.data() + sizeof(std::uint64_t)) & Rest};
  }
  std::array<std::uint8_t, 2 * sizeof(std::uint64_t)> padded{};
  std::memcpy(padded.data(), line.data(), std::min(line.size(), KeyBytes));
  return Key{word(padded.data()), word(padded.data() + sizeof(std::uint64_t))};
}

void LocationLines::clear() {
  used_ = 0;
  lines_.clear();
  cursor_ = 0;
  seen_ = 0;
  keys_made_ = false;
  indexed_ = false;
}

std::uint32_t LocationLines::append(std::span<const std::uint8_t> bytes) {
  const std::size_t at = used_;
  if (capacity_ - at < bytes.size()) {
    // Grown without filling: only the bytes used are ever read.
    const std::size_t capacity = std::max(2 * capacity_, at + bytes.size());
    auto grown = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    if (at != 0) std::memcpy(grown.get(), bytes_.get(), at);
    bytes_ = std::move(grown);
    capacity_ = capacity;
  }
  copy_bytes(bytes_.get() + at, bytes.data(), bytes.size());
  used_ = at + bytes.size();
  return static_cast<std::uint32_t>(at);
}

void LocationLines::add(std::span<const std::uint8_t> text, std::uint64_t size,
                        std::span<const std::uint8_t> as_read) {
  const std::uint32_t as_read_at = append(as_read);
  // A line read as it stands has its text at its start; a rewritten one is held beside.
  const std::uint32_t text_at = text.data() == as_read.data() ? as_read_at : append(text);
  lines_.push_back(Line{size, text_at, as_read_at, static_cast<std::uint16_t>(text.size()),
                        static_cast<std::uint16_t>(as_read.size()), false});
}

LineMatch LocationLines::take(std::size_t at, std::span<const std::uint8_t> line,
                              std::uint64_t& same_size) {
  Line& matched = lines_[at];
  if (!matched.seen) ++seen_;
  matched.seen = true;
  cursor_ = at + 1;
  if (!same_bytes(text(matched), line)) return LineMatch::Changed;
  same_size = matched.size;
  return LineMatch::Same;
}

LineMatch LocationLines::match(std::span<const std::uint8_t> line, std::uint64_t& same_size) {
  for (std::size_t at = cursor_; at < lines_.size() && at < cursor_ + 2; ++at) {
    if (same_bytes(text(lines_[at]), line)) return take(at, line, same_size);
  }
  const std::uint32_t first = find_key(key_of(line));
  if (first == None) return LineMatch::New;
  for (std::uint32_t at = first; indexed_ && at != None; at = next_same_key_[at]) {
    if (same_bytes(text(lines_[at]), line)) return take(at, line, same_size);
  }
  return take(first, line, same_size);
}

void LocationLines::make_keys() {
  keys_made_ = true;
  keys_.clear();
  ascending_ = true;
  for (const Line& line : lines_) {
    const Key key = key_of(text(line));
    if (!keys_.empty() && !(keys_.back() < key)) ascending_ = false;
    keys_.push_back(key);
  }
}

std::uint32_t LocationLines::find_key(const Key& key) {
  if (!keys_made_) make_keys();
  if (ascending_) {
    const auto found = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (found == keys_.end() || !(*found == key)) return None;
    return static_cast<std::uint32_t>(found - keys_.begin());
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
    if (slot == None || keys_[slot] == key) return slot;
  }
}

void LocationLines::build_index() {
  indexed_ = true;
  std::size_t capacity = 16;
  while (capacity < 2 * lines_.size()) capacity *= 2;
  slots_.assign(capacity, None);
  next_same_key_.assign(lines_.size(), None);
  // From the last line back, so that each key's chain runs in file order.
  for (std::size_t i = lines_.size(); i-- > 0;) {
    std::uint32_t& slot = slot_of(keys_[i]);
    next_same_key_[i] = slot;
    slot = static_cast<std::uint32_t>(i);
  }
}

std::uint64_t LocationLines::missing() {
  if (seen_ == lines_.size()) return 0;
  if (!keys_made_) make_keys();
  // Each line a key of its own.
  if (ascending_) return lines_.size() - seen_;
  if (!indexed_) build_index();
  std::uint64_t count = 0;
  for (const std::uint32_t first : slots_) {
    if (first == None) continue;
    bool key_seen = false;
    std::uint64_t lines = 0;
    for (std::uint32_t at = first; at != None; at = next_same_key_[at]) {
      key_seen = key_seen || lines_[at].seen;
      ++lines;
    }
    if (!key_seen) count += lines;
  }
  return count;
}

}  // namespace commands
