// The file lines of one location of the older snapshot, held while the newer snapshot's lines
// of the same location are matched against them by the comparison's rules: the whole line
// found is an unchanged file, only its key (columns 0 to 12) a changed one, neither a new one;
// an older line whose key no newer line has is a missing file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace commands {

enum class LineMatch : std::uint8_t { Same, Changed, New };

class LocationLines {
 public:
  // Empties the set for the next location; the memory stays for it.
  void clear();
  void add(std::span<const std::uint8_t> line);
  std::size_t size() const { return lines_.size(); }

  // A newer line against the older ones. Lines are tried in step with the older snapshot
  // first, where unchanged files of a location stand; the index of keys is built only when
  // that fails.
  LineMatch match(std::span<const std::uint8_t> line);

  // The older lines whose key no matched newer line had.
  std::uint64_t missing();

 private:
  struct Line {
    std::uint32_t offset;
    std::uint32_t length;
    std::uint64_t key_low;   // columns 0 to 7
    std::uint64_t key_high;  // columns 8 to 12, zero-padded
    std::uint32_t next_same_key;
    bool seen;
  };
  static constexpr std::uint32_t None = UINT32_MAX;

  std::span<const std::uint8_t> text(const Line& line) const {
    return std::span<const std::uint8_t>(bytes_).subspan(line.offset, line.length);
  }
  void build_index();
  std::uint32_t& slot_of(std::uint64_t low, std::uint64_t high);

  std::vector<std::uint8_t> bytes_;
  std::vector<Line> lines_;
  std::size_t cursor_ = 0;  // the older line expected next
  std::size_t seen_ = 0;
  bool indexed_ = false;
  std::vector<std::uint32_t> slots_;  // open addressing: the first line of each key
};

}  // namespace commands
