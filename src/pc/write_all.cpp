/*
 * Calls write again from the first byte not yet taken until size bytes are counted; an interrupted
 * call adds nothing, and size 0 succeeds without any call.
 */
#include "pc/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace pc {

Written write_all(int fd, const void* data, std::size_t size) noexcept {
  const auto* bytes = static_cast<const char*>(data);
  Written written;
  while (written.count < size) {
    const ssize_t n = ::write(fd, bytes + written.count, size - written.count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written.error = n < 0 ? errno : EIO;
      break;
    }
    written.count += static_cast<std::size_t>(n);
  }
  return written;
}

}  // namespace pc
