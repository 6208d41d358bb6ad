// An open directory of the tree, shared by the scan and the work still to be done on its
// files by name; closed when the last of them is done with it.
#pragma once

#include <unistd.h>
#include <string>
#include <string_view>

namespace scan_walk {

class OpenDirectory {
 public:
  // Takes `fd` over; `host_path` is the directory's real path, for messages.
  OpenDirectory(int fd, std::string host_path) : fd_(fd), host_path_(std::move(host_path)) {}
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;
  ~OpenDirectory() { ::close(fd_); }

  int fd() const { return fd_; }
  const std::string& host_path() const { return host_path_; }
  // The path of `name` in this directory.
  std::string path_of(std::string_view name) const {
    return host_path_ + (host_path_.ends_with('/') ? "" : "/") + std::string(name);
  }

 private:
  int fd_;
  std::string host_path_;
};

}  // namespace scan_walk
