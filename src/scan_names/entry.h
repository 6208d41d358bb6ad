// One name found in a directory while scanning, as the listing needs it.
#pragma once

#include <sys/types.h>
#include <cstdint>
#include <string_view>

#include "scan_names/short_name.h"

namespace scan_names {

enum class EntryKind : std::uint8_t {
  File,     // a regular file or a symbolic link: a size and a content
  Special,  // a FIFO, socket or device: listed as a file of no size, without a content
  Directory
};

// Kept small (a directory of a million names holds a million of these at once): what only
// some listings need is in EntryDetails, beside the entries where it is needed.
struct Entry {
  std::string_view name;  // the real name, as the file system holds it
  ShortKey key{};
  EntryKind kind = EntryKind::File;
  bool show_long_name = false;     // the key is not exactly the name: write the name after the time
  bool other_file_system = false;  // on another file system than the scanned directory
  std::uint64_t size = 0;          // files: as listed; directories: as the file system gives it
  std::int64_t mtime = 0;          // seconds since the epoch
};

// What the digests and the attributes of file lines need besides.
struct EntryDetails {
  dev_t device = 0;  // the file system it is on
  ino_t inode = 0;
  std::uint32_t mtime_nsec = 0;  // the nanoseconds of the time, to tell a file's states apart
  mode_t mode = 0;               // type and permission bits
  uid_t uid = 0;
  gid_t gid = 0;
};

}  // namespace scan_names
