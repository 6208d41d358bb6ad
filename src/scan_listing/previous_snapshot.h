// The previous snapshot of the tree (a listing or a DDx.REF reference), read beside the scan
// so that files keep their keys. Only where its locations start is held in memory; the files
// of a location are read when the scan comes to that location.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan_names/previous_directory.h"

namespace scan_listing {

class PreviousSnapshot {
 public:
  // Opens and indexes the file; throws FatalError when it cannot be read or is no regular file.
  explicit PreviousSnapshot(std::string path);
  PreviousSnapshot(const PreviousSnapshot&) = delete;
  PreviousSnapshot& operator=(const PreviousSnapshot&) = delete;
  ~PreviousSnapshot();

  const std::string& path() const { return path_; }
  std::size_t locations() const { return sections_.size(); }

  // Fills `into` with the file lines of `location` (every section that carries it), sealed;
  // empty when the snapshot has no such location. Any thread may call it at any time.
  // `buffer` is scratch space. Throws FatalError when the file cannot be read.
  void read_location(std::string_view location, scan_names::PreviousDirectory& into,
                     std::string& buffer) const;

 private:
  struct Section {
    std::uint64_t hash = 0;   // of the location
    std::uint64_t start = 0;  // of its heading line
    std::uint64_t end = 0;    // the next heading, or the end of the file
  };

  std::string path_;
  int fd_ = -1;
  std::vector<Section> sections_;  // sorted by hash, then start
};

// The newest reference DD*.REF in `directory` (the latest modification time, which is the
// listing's stamp; on a tie the higher number), if there is one.
std::optional<std::string> newest_reference(const std::string& directory);

}  // namespace scan_listing
