/*
 * Turns one directory's list of sub-directory indexes into a walk order with distinct written
 * names. The names share one pool and are handled as offset and length, since growing the pool can
 * move its characters. Sorting brings equal names together, the later ones get a numbered suffix,
 * and `dirs` and `written` are then refilled in step.
 */
#include "scan_names/location_names.h"

#include <algorithm>
#include <set>

#include "scan_names/cp437.h"

namespace scan_names {

void order_subdirectories(std::span<const Entry> entries, std::vector<std::uint32_t>& dirs,
                          std::string& pool, std::vector<WrittenName>& written) {
  pool.clear();
  // Each directory's number beside where its written name is, sorted together.
  std::vector<std::pair<std::uint32_t, WrittenName>> named;
  named.reserve(dirs.size());
  for (std::uint32_t i : dirs) {
    const auto offset = static_cast<std::uint32_t>(pool.size());
    append_cp437(pool, entries[i].name);
    named.emplace_back(i, WrittenName{offset, static_cast<std::uint32_t>(pool.size() - offset)});
  }
  auto by_written = [&](const auto& a, const auto& b) {
    const auto x = written_name(a.second, pool);
    const auto y = written_name(b.second, pool);
    // Names written alike are ordered by their real names, so which one keeps the plain form does
    // not depend on the incoming order of `dirs`.
    if (x != y) return x < y;
    return entries[a.first].name < entries[b.first].name;
  };
  std::sort(named.begin(), named.end(), by_written);

  std::vector<std::size_t> losers;
  for (std::size_t k = 1; k < named.size(); ++k) {
    if (written_name(named[k].second, pool) == written_name(named[k - 1].second, pool)) {
      losers.push_back(k);
    }
  }
  if (!losers.empty()) {
    std::set<std::string, std::less<>> taken;
    // Holds the siblings' plain names too: with "a?" twice and a real "a?~2", the second "a?"
    // becomes "a?~3".
    for (const auto& n : named) taken.emplace(written_name(n.second, pool));
    for (std::size_t k : losers) {  // already in byte order of the real names
      const std::string base(written_name(named[k].second, pool));
      for (std::uint64_t n = 2;; ++n) {
        std::string candidate = base + "~" + std::to_string(n);
        if (taken.contains(candidate)) continue;
        named[k].second = {static_cast<std::uint32_t>(pool.size()),
                           static_cast<std::uint32_t>(candidate.size())};
        pool += candidate;
        taken.insert(std::move(candidate));
        break;
      }
    }
    // A suffix can move a name: "a? b" sorts before "a?~2", as a blank is below '~'.
    std::sort(named.begin(), named.end(), by_written);
  }
  written.clear();
  for (std::size_t k = 0; k < named.size(); ++k) {
    dirs[k] = named[k].first;
    written.push_back(named[k].second);
  }
}

}  // namespace scan_names
