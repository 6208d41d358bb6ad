// The file lines of one location of the older snapshot, held while the newer snapshot's lines
// of the same location are matched against them by the comparison's rules: the whole line
// found is an unchanged file, only its key (columns 0 to 12) a changed one, neither a new one;
// an older line whose key no newer line has is a missing file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "bytes/same_bytes.h"

namespace commands {

enum class LineMatch : std::uint8_t { Same, Changed, New };

class LocationLines {
 public:
  // Empties the set for the next location; the memory stays for it.
  void clear();
  // An older line: its text, the size it gives, and the line as it was read (its bytes up to
  // and with its LF; empty when the reader did not hold it whole).
  void add(std::span<const std::uint8_t> text, std::uint64_t size,
           std::span<const std::uint8_t> as_read) {
    // The usual line, inline: held as read, its text at its start, in the store at hand.
    const std::size_t in_store = used_ & (StoreBytes - 1);
    if (text.data() != as_read.data() || as_read.empty() || in_store == 0 ||
        in_store + as_read.size() > StoreBytes) {
      add_other(text, size, as_read);
      return;
    }
    const auto offset = static_cast<std::uint32_t>(used_);
    bytes::copy_bytes(stores_[used_ >> StoreShift].get() + in_store, as_read.data(),
                      as_read.size());
    used_ += as_read.size();
    if (!lines_.empty() && lines_.back().as_read + lines_.back().as_read_length != offset) {
      run_start_ = lines_.size();
    }
    lines_.push_back(Line{size, offset, offset, static_cast<std::uint16_t>(text.size()),
                          static_cast<std::uint16_t>(as_read.size()), false});
  }
  std::size_t size() const { return lines_.size(); }

  // A newer line against the older ones; for Same, `same_size` is the size of the older line.
  // Lines are tried in step with the older snapshot first, where the unchanged files of a
  // location stand, and one further on, past a removed file; then by key.
  LineMatch match(std::span<const std::uint8_t> line, std::uint64_t& same_size);

  // The older line in step, as it was read, or empty: a newer line of the very same bytes is
  // that unchanged file, without being read as a line.
  std::span<const std::uint8_t> in_step() const {
    if (cursor_ >= lines_.size()) return {};
    const Line& line = lines_[cursor_];
    return {at(line.as_read), line.as_read_length};
  }
  // Takes the line in step as an unchanged file: its size.
  std::uint64_t take_in_step() {
    Line& line = lines_[cursor_++];
    if (!line.seen) ++seen_;
    line.seen = true;
    return line.size;
  }

  // The older lines from the one in step to the last, as they were read, when they stand one
  // after the other in one store; else empty. A newer location that goes on with these very
  // bytes has these unchanged files, passed over with one comparison.
  std::span<const std::uint8_t> rest_in_step() const {
    if (cursor_ >= lines_.size() || cursor_ < run_start_) return {};
    const Line& last = lines_.back();
    const std::uint32_t from = lines_[cursor_].as_read;
    return {at(from), last.as_read + last.as_read_length - from};
  }
  // Takes the lines from the one in step to the last as unchanged files: their sizes; `files`
  // is how many.
  std::uint64_t take_rest_in_step(std::uint64_t& files);

  // The older lines whose key no matched newer line had.
  std::uint64_t missing();

 private:
  // The key, padded with zero bytes (which no line's text holds) for a line shorter than it:
  // such a line shares its key only with the same line, as in the comparison's search.
  // Held as two words whose order is the bytes' order.
  static constexpr std::size_t KeyBytes = 13;
  struct Key {
    std::uint64_t first = 0;  // columns 0 to 7
    std::uint64_t rest = 0;   // columns 8 to 12
    bool operator==(const Key&) const = default;
    bool operator<(const Key& other) const {
      return first != other.first ? first < other.first : rest < other.rest;
    }
  };
  static Key key_of(std::span<const std::uint8_t> line);
  void add_other(std::span<const std::uint8_t> text, std::uint64_t size,
                 std::span<const std::uint8_t> as_read);

  struct Line {
    std::uint64_t size;
    std::uint32_t text;     // where the text starts in the stores (at())
    std::uint32_t as_read;  // where the line as read starts
    std::uint16_t text_length;
    std::uint16_t as_read_length;
    bool seen;
  };
  static constexpr std::uint32_t None = UINT32_MAX;

  std::span<const std::uint8_t> text(const Line& line) const {
    return {at(line.text), line.text_length};
  }
  Key key_at(std::size_t line) const { return key_of(text(lines_[line])); }
  LineMatch take(std::size_t at, std::span<const std::uint8_t> line, std::uint64_t& same_size);
  // Whether the keys ascend, looked at only for a line out of step: once for the location.
  void learn_order();
  // The first line of the key, or None.
  std::uint32_t find_key(const Key& key);
  void build_index();
  std::uint32_t& slot_of(const Key& key);

  // The bytes of the lines, in stores of a fixed size that are kept for the next location: a
  // large location grows by a store at a time, with nothing copied again. A line's bytes
  // never run over the end of a store. `used_` is where the next bytes go.
  static constexpr std::size_t StoreShift = 16;
  static constexpr std::size_t StoreBytes = std::size_t{1} << StoreShift;
  std::uint32_t append(std::span<const std::uint8_t> bytes);
  const std::uint8_t* at(std::uint32_t offset) const {
    return stores_[offset >> StoreShift].get() + (offset & (StoreBytes - 1));
  }
  std::vector<std::unique_ptr<std::uint8_t[]>> stores_;
  std::size_t used_ = 0;
  std::vector<Line> lines_;
  std::size_t cursor_ = 0;  // the older line expected next
  // The lines from this one to the last stand as read one after the other in one store.
  std::size_t run_start_ = 0;
  std::size_t seen_ = 0;
  bool order_known_ = false;
  // Keys in ascending order, each once (as a sorted directory gives them): a key is then
  // found by halving, with no index, and each line is a key of its own.
  bool ascending_ = true;
  bool indexed_ = false;
  std::vector<std::uint32_t> next_same_key_;  // of each line, in the index
  std::vector<std::uint32_t> slots_;          // open addressing: the first line of each key
};

}  // namespace commands
