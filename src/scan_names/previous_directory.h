// The files of one location of the previous snapshot: the key each had, found by the name its
// line writes, so that a file keeps its key from one snapshot to the next.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scan_names/short_name.h"

namespace scan_names {

class PreviousDirectory {
 public:
  void clear();
  // A file line of the location: its key and its name as the line writes it (the long name, or
  // NAME.EXT when the key shows the name, `long_name` false). `cut`: the line was at the listing's
  // length limit, so the name may have lost its end.
  void add(const ShortKey& key, std::string_view name, bool cut, bool long_name);
  // Makes the files added so far ready to be looked up.
  void seal();

  bool empty() const { return files_.empty(); }
  // The key of the file listed under `written` (a name as a file line writes it, whole), once:
  // a second look-up of the same file finds nothing.
  std::optional<ShortKey> claim(std::string_view written);
  // The same for a file listed by its 8.3 name alone: `dotted` is NAME.EXT in upper case.
  std::optional<ShortKey> claim_short(std::string_view dotted);
  // Every key of the location, sorted (each once).
  std::span<const ShortKey> keys() const { return keys_; }

 private:
  struct File {
    std::uint64_t hash = 0;
    std::uint32_t name_offset = 0;
    std::uint32_t name_length = 0;
    ShortKey key{};
    bool cut = false;
    bool long_name = false;
    bool claimed = false;
  };
  std::optional<ShortKey> claim(std::string_view written, bool short_only);
  std::string_view name_of(const File& f) const {
    return std::string_view(names_).substr(f.name_offset, f.name_length);
  }

  std::string names_;
  std::vector<File> files_;               // sorted by hash after seal()
  std::vector<std::uint32_t> cut_files_;  // of files_, whose names may be cut
  std::vector<ShortKey> keys_;
};

}  // namespace scan_names
