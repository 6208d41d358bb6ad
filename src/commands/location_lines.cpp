/*
 * Holds the older lines of one location and finds the partner of a newer line by the cheapest
 * means that works: a comparison at the cursor, then a binary search by key, or a hash index where
 * the keys do not strictly ascend. Lines are to be added before matching starts, because the order
 * and the index are worked out once, when first needed, and kept until clear(). Matching marks
 * older lines as seen, and missing() counts from those marks, so it belongs after the last newer
 * line.
 */
#include "commands/location_lines.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <utility>

#include "bytes/same_bytes.h"

namespace commands {

LocationLines::Key LocationLines::key_of(std::span<const std::uint8_t> line) {
  // The first byte in the highest bits, on any machine.
  const auto word = [](const std::uint8_t* at) {
    std::uint64_t value = 0;
    std::memcpy(&value, at, sizeof value);
    if constexpr (std::endian::native == std::endian::little) value = __builtin_bswap64(value);
    return value;
  };
  // With 16 bytes at hand both words are loaded straight from the line, and the mask clears the
  // lowest 8 * (16 - 13) = 24 bits. A shorter line goes through a zeroed buffer that takes at most
  // 13 bytes, so equal columns 0 to 12 give equal keys on both ways.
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
  run_start_ = 0;
  seen_ = 0;
  order_known_ = false;
  indexed_ = false;
}

std::uint32_t LocationLines::append(std::span<const std::uint8_t> bytes) {
  // Lines are far shorter than a store.
  if ((used_ & (StoreBytes - 1)) + bytes.size() > StoreBytes) {
    // Moves on to the start of the next store: from 65530, a line of 20 bytes goes to 65536.
    used_ = (used_ | (StoreBytes - 1)) + 1;
  }
  // Made without filling: only the bytes written are ever read.
  if ((used_ >> StoreShift) == stores_.size()) {
    stores_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(StoreBytes));
  }
  const auto offset = static_cast<std::uint32_t>(used_);
  bytes::copy_bytes(stores_[used_ >> StoreShift].get() + (used_ & (StoreBytes - 1)), bytes.data(),
                    bytes.size());
  used_ += bytes.size();
  return offset;
}

void LocationLines::add_other(std::span<const std::uint8_t> text, std::uint64_t size,
                              std::span<const std::uint8_t> as_read) {
  const std::uint32_t as_read_at = append(as_read);
  // A line read as it stands has its text at its start; a rewritten one is held beside.
  const std::uint32_t text_at = text.data() == as_read.data() ? as_read_at : append(text);
  // The run of lines as read goes on when this one follows the last one's bytes in the same
  // store (a store's start is never a follower); a line not held as read ends it.
  if (as_read.empty()) {
    // This line is not in lines_ yet, so a new run can start at the earliest one past its index.
    run_start_ = lines_.size() + 1;
  } else if (!lines_.empty()) {
    const Line& last = lines_.back();
    const bool follows =
        as_read_at == last.as_read + last.as_read_length && (as_read_at & (StoreBytes - 1)) != 0;
    if (!follows) run_start_ = lines_.size();
  }
  lines_.push_back(Line{size, text_at, as_read_at, static_cast<std::uint16_t>(text.size()),
                        static_cast<std::uint16_t>(as_read.size()), false});
}

std::uint64_t LocationLines::take_rest_in_step(std::uint64_t& files) {
  files = lines_.size() - cursor_;
  std::uint64_t size = 0;
  for (; cursor_ < lines_.size(); ++cursor_) {
    Line& line = lines_[cursor_];
    // A line may have been matched out of step before; the test keeps seen_ a count of lines, not
    // of matches.
    if (!line.seen) ++seen_;
    line.seen = true;
    size += line.size;
  }
  return size;
}

LineMatch LocationLines::take(std::size_t at, std::span<const std::uint8_t> line,
                              std::uint64_t& same_size) {
  Line& matched = lines_[at];
  if (!matched.seen) ++seen_;
  matched.seen = true;
  // Matching goes on after the line found, even when that lies before the old cursor.
  cursor_ = at + 1;
  if (!bytes::same_bytes(text(matched), line)) return LineMatch::Changed;
  same_size = matched.size;
  return LineMatch::Same;
}

LineMatch LocationLines::match(std::span<const std::uint8_t> line, std::uint64_t& same_size) {
  for (std::size_t at = cursor_; at < lines_.size() && at < cursor_ + 2; ++at) {
    if (bytes::same_bytes(text(lines_[at]), line)) return take(at, line, same_size);
  }
  const std::uint32_t first = find_key(key_of(line));
  if (first == None) return LineMatch::New;
  // next_same_key_ is valid only with the index. Without one the keys ascend strictly, so `first`
  // is the sole line of its key and take() below compares it.
  for (std::uint32_t at = first; indexed_ && at != None; at = next_same_key_[at]) {
    if (bytes::same_bytes(text(lines_[at]), line)) return take(at, line, same_size);
  }
  return take(first, line, same_size);
}

void LocationLines::learn_order() {
  order_known_ = true;
  ascending_ = true;
  for (std::size_t line = 1; ascending_ && line < lines_.size(); ++line) {
    // Strictly less, so two neighbours with the same key already call for the index.
    ascending_ = key_at(line - 1) < key_at(line);
  }
}

std::uint32_t LocationLines::find_key(const Key& key) {
  if (!order_known_) learn_order();
  if (ascending_) {
    const auto found = std::lower_bound(
        lines_.begin(), lines_.end(), key,
        [this](const Line& line, const Key& wanted) { return key_of(text(line)) < wanted; });
    if (found == lines_.end() || !(key_of(text(*found)) == key)) return None;
    return static_cast<std::uint32_t>(found - lines_.begin());
  }
  if (!indexed_) build_index();
  return slot_of(key);
}

// Gives the slot that holds the key, or the empty one where it would go: find_key() reads None
// there as not found, build_index() writes the line into it. The search ends because at least half
// the slots stay empty, and the mask needs their number to be a power of two.
std::uint32_t& LocationLines::slot_of(const Key& key) {
  std::uint64_t hash = (key.first ^ (key.rest * 0x9E3779B97F4A7C15ULL)) * 0xBF58476D1CE4E5B9ULL;
  hash ^= hash >> 31;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    std::uint32_t& slot = slots_[at];
    if (slot == None || key_at(slot) == key) return slot;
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
    std::uint32_t& slot = slot_of(key_at(i));
    next_same_key_[i] = slot;
    slot = static_cast<std::uint32_t>(i);
  }
}

std::uint64_t LocationLines::missing() {
  if (seen_ == lines_.size()) return 0;
  if (!order_known_) learn_order();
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
    // One seen line clears its whole key: of three older lines with the same key, none is missing
    // if one was matched, and all three are if none was.
    if (!key_seen) count += lines;
  }
  return count;
}

}  // namespace commands
