// What a directory's subtree holds in each snapshot, and how it drifted.
#pragma once

#include <cstdint>
#include <string>

namespace commands {

struct GrowthTotals {
  std::uint64_t older_bytes = 0;
  std::uint64_t newer_bytes = 0;
  std::uint64_t older_files = 0;
  std::uint64_t newer_files = 0;
  std::uint64_t new_files = 0;
  std::uint64_t missing_files = 0;
  std::uint64_t changed_files = 0;

  void add(const GrowthTotals& other) {
    older_bytes += other.older_bytes;
    newer_bytes += other.newer_bytes;
    older_files += other.older_files;
    newer_files += other.newer_files;
    new_files += other.new_files;
    missing_files += other.missing_files;
    changed_files += other.changed_files;
  }
  // The difference as sign and size: newer minus older, of two unsigned 64-bit sums, fits no
  // signed 64-bit number in general.
  bool shrank() const { return newer_bytes < older_bytes; }
  std::uint64_t difference_size() const {
    return shrank() ? older_bytes - newer_bytes : newer_bytes - older_bytes;
  }
  std::uint64_t drifted_files() const { return new_files + missing_files + changed_files; }
  bool drifted() const { return difference_size() != 0 || drifted_files() != 0; }
};

// A directory's row: its location as listed (listing bytes, drive letter included), its depth
// below the top, and its totals.
struct GrowthRow {
  std::string location;
  std::uint32_t depth = 0;
  GrowthTotals totals;
};

}  // namespace commands
