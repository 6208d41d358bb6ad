// A disk that fills up: a small tmpfs mounted on a temporary directory for a test, where the
// test may mount one (as root), unmounted when the test ends.
#pragma once

#include <cstddef>

#include "support/temp_dir.h"

namespace test {

class SmallDisk : public TempDir {
 public:
  explicit SmallDisk(std::size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Whether the tmpfs is there: when it is not, the directory is an ordinary one.
  bool mounted() const { return mounted_; }

 private:
  bool mounted_ = false;
};

}  // namespace test
