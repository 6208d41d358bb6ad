// One name found in a directory while scanning, as the listing needs it.
#pragma once

#include <sys/types.h>
#include <cstdint>
#include <string_view>

#include "scan_names/short_name.h"

namespace scan_names {

enum class EntryKind : std::uint8_t { File, Directory };

struct Entry {
  std::string_view name;  // the real name, as the file system holds it
  EntryKind kind = EntryKind::File;
  bool show_long_name = false;  // the key is not exactly the name: write the name after the time
  ShortKey key{};
  std::uint64_t size = 0;        // files: as listed; directories: as the file system gives it
  std::int64_t mtime = 0;        // seconds since the epoch
  std::uint32_t mtime_nsec = 0;  // and the nanoseconds, to tell a file's states apart
  mode_t mode = 0;               // type and permission bits
  uid_t uid = 0;
  gid_t gid = 0;
  dev_t device = 0;  // the file system it is on
  ino_t inode = 0;
  std::uint32_t written_offset = 0;  // directories: name as written in the Location
  std::uint32_t written_length = 0;
};

}  // namespace scan_names
