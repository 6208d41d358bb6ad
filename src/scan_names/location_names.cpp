#include "scan_names/location_names.h"

#include <algorithm>
#include <set>

#include "scan_names/cp437.h"

namespace scan_names {

void order_subdirectories(std::span<Entry> entries, std::vector<std::uint32_t>& dirs,
                          std::string& pool) {
  pool.clear();
  for (std::uint32_t i : dirs) {
    Entry& e = entries[i];
    e.written_offset = static_cast<std::uint32_t>(pool.size());
    append_cp437(pool, e.name);
    e.written_length = static_cast<std::uint32_t>(pool.size() - e.written_offset);
  }
  auto by_written = [&](std::uint32_t a, std::uint32_t b) {
    const auto x = written_name(entries[a], pool);
    const auto y = written_name(entries[b], pool);
    if (x != y) return x < y;
    return entries[a].name < entries[b].name;
  };
  std::sort(dirs.begin(), dirs.end(), by_written);

  std::vector<std::uint32_t> losers;
  for (std::size_t i = 1; i < dirs.size(); ++i) {
    if (written_name(entries[dirs[i]], pool) == written_name(entries[dirs[i - 1]], pool)) {
      losers.push_back(dirs[i]);
    }
  }
  if (losers.empty()) return;

  std::set<std::string, std::less<>> taken;
  for (std::uint32_t i : dirs) taken.emplace(written_name(entries[i], pool));
  for (std::uint32_t i : losers) {  // already in byte order of the real names
    Entry& e = entries[i];
    const std::string base(written_name(e, pool));
    for (std::uint64_t n = 2;; ++n) {
      std::string candidate = base + "~" + std::to_string(n);
      if (taken.contains(candidate)) continue;
      e.written_offset = static_cast<std::uint32_t>(pool.size());
      e.written_length = static_cast<std::uint32_t>(candidate.size());
      pool += candidate;
      taken.insert(std::move(candidate));
      break;
    }
  }
  std::sort(dirs.begin(), dirs.end(), by_written);
}

}  // namespace scan_names
