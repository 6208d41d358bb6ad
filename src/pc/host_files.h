// How the virtual DOS reaches host files: only regular files are files, nothing ever blocks on
// a FIFO or a device, and nothing is written through a symbolic link.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <span>
#include <string>

namespace pc {

// What tells one host file from another (its volume and its number there, as DOS 7's file
// information by handle gives them), and its size.
struct FileInfo {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  std::uint64_t size = 0;

  // The same file, whatever its size now.
  bool same_file(const FileInfo& other) const {
    return volume == other.volume && index == other.index;
  }
  bool operator==(const FileInfo&) const = default;
};

FileInfo info_of(const struct stat& info);

// A file without write permission is read-only, for every user.
bool is_read_only(const struct stat& info);

// The DOS error for a failed host call on `path`: ENOENT tells "file not found" from "path not
// found" by whether the folder exists.
std::uint16_t failure_of(int error, const std::string& path);

// A host descriptor, or the DOS error that stands for the failure.
struct HostFile {
  int fd = -1;
  std::uint16_t error = 0;
};

// Opens an existing regular file (links followed) with O_RDONLY, O_WRONLY or O_RDWR. Anything
// else under the name is "file not found"; writing refuses a read-only file and a link.
HostFile open_regular(const std::string& path, int access);

// Creates a regular file, or empties an existing one that may be written: never a link, never
// a read-only file, never anything but a regular file, and never one of `not_one_of`. An
// existing file is emptied only after all of that is checked on the file opened.
HostFile create_regular(const std::string& path, mode_t mode, std::span<const FileInfo> not_one_of);

// Puts the directory entries of the folder holding `path` on the disk.
bool flush_directory_of(const std::string& path);

}  // namespace pc
