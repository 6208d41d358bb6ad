/*
 * The tmpfs covers the directory TempDir made and is detached before TempDir's destructor, which
 * runs afterwards, removes that directory.
 */
#include "support/small_disk.h"

#include <sys/mount.h>

#include <string>

namespace test {

SmallDisk::SmallDisk(std::size_t bytes) {
  const std::string size = "size=" + std::to_string(bytes);
  mounted_ = ::mount("tmpfs", str().c_str(), "tmpfs", 0, size.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
  if (mounted_) ::umount2(str().c_str(), MNT_DETACH);
}

}  // namespace test
