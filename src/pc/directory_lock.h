// An exclusive flock on a host directory, opened as a directory, for a program that changes
// several names in it one after another (DIRMEND's renames): a second run waits for the first
// to finish, instead of renaming the same files at the same time. A lock on a file would not
// hold across the renames of that file.
#pragma once

#include <string>

namespace pc {

class DirectoryLock {
 public:
  // Waits until the lock on the folder that holds `path` is held. A folder that cannot be
  // opened or locked gives no lock (held() false): what follows fails or goes on as without.
  explicit DirectoryLock(const std::string& path);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace pc
