/*
 * Looks up file keys by name through a hash-sorted array, handing each entry out once. add() fills
 * the array and a shared character pool, seal() sorts and indexes it, and only then can the claims
 * search it. clear() has to come before the next location is added, because seal() appends to
 * `cut_files_`.
 */
#include "scan_names/previous_directory.h"

#include <algorithm>
#include <functional>

namespace scan_names {
namespace {

std::uint64_t hash_of(std::string_view name) {
  return std::hash<std::string_view>{}(name);
}

}  // namespace

void PreviousDirectory::clear() {
  names_.clear();
  files_.clear();
  cut_files_.clear();
  keys_.clear();
}

void PreviousDirectory::add(const ShortKey& key, std::string_view name, bool cut, bool long_name) {
  files_.push_back({.hash = hash_of(name),
                    .name_offset = static_cast<std::uint32_t>(names_.size()),
                    .name_length = static_cast<std::uint32_t>(name.size()),
                    .key = key,
                    .cut = cut,
                    .long_name = long_name});
  names_.append(name);
  keys_.push_back(key);
}

void PreviousDirectory::seal() {
  std::sort(files_.begin(), files_.end(), [](const File& a, const File& b) {
    // Equal hashes stay in the order of adding, since offsets grow, so files of one name are
    // claimed in that order.
    return a.hash != b.hash ? a.hash < b.hash : a.name_offset < b.name_offset;
  });
  // These are positions in `files_`, so they are taken only after the sort has moved the entries.
  for (std::uint32_t i = 0; i < files_.size(); ++i) {
    if (files_[i].cut) cut_files_.push_back(i);
  }
  std::sort(keys_.begin(), keys_.end());
  keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
}

std::optional<ShortKey> PreviousDirectory::claim(std::string_view written) {
  return claim(written, false);
}

std::optional<ShortKey> PreviousDirectory::claim_short(std::string_view dotted) {
  return claim(dotted, true);
}

std::optional<ShortKey> PreviousDirectory::claim(std::string_view written, bool short_only) {
  const std::uint64_t hash = hash_of(written);
  auto it = std::lower_bound(files_.begin(), files_.end(), hash,
                             [](const File& f, std::uint64_t h) { return f.hash < h; });
  for (; it != files_.end() && it->hash == hash; ++it) {
    // Different names can share a hash, so the text decides.
    if (it->claimed || (short_only && it->long_name) || name_of(*it) != written) continue;
    it->claimed = true;
    return it->key;
  }
  if (short_only) return std::nullopt;
  // A name the line had no room for: its start is all the previous snapshot kept.
  for (std::uint32_t i : cut_files_) {
    // A cut "REPORT_20" fits "REPORT_2024.TXT"; the first unclaimed fit in hash order wins.
    File& f = files_[i];
    if (f.claimed || !written.starts_with(name_of(f))) continue;
    f.claimed = true;
    return f.key;
  }
  return std::nullopt;
}

}  // namespace scan_names
