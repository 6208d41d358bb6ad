// Writing to a host descriptor: every byte, again after a write a signal interrupted or one
// that took only part. Safe in a signal handler.
#pragma once

#include <cstddef>
#include <string_view>

namespace pc {

struct Written {
  std::size_t count = 0;  // bytes written
  int error = 0;          // what stopped the writing before the end (errno); 0 when none
  explicit operator bool() const { return error == 0; }
};

// A write that takes no byte ends the writing as an error (EIO): it would never finish.
Written write_all(int fd, const void* data, std::size_t size) noexcept;

inline Written write_all(int fd, std::string_view text) noexcept {
  return write_all(fd, text.data(), text.size());
}

}  // namespace pc
