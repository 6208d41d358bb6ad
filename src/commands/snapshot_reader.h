// A listing or reference file read from a host descriptor, one location header or file line at
// a time, through the listing layer's line readers and line rules: a listing's file lines come
// out compacted, so a listing and a reference of the same tree give the same lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "bytes/byte_marks.h"
#include "data_area/file_state.h"
#include "data_area/line_buffer.h"

namespace commands {

// A read of the file failed; `error` is the errno of the failing read.
struct ReadFailure {
  int error = 0;
};

class SnapshotReader {
 public:
  enum class Item : std::uint8_t { Location, File, End };

  // Reads `fd` from where it stands; the descriptor stays the caller's.
  explicit SnapshotReader(int fd);

  // The next location header or file line; skipped lines are passed over. Throws ReadFailure.
  Item next();

  // After Location: the Location (from column 13, without its end byte; empty for a short
  // header). After File: the compacted line's text.
  std::span<const std::uint8_t> text() const { return text_; }

 private:
  void refill();

  // The marks and the buffer are large: kept off the stack.
  struct Buffers {
    std::array<std::uint8_t, bytes::ByteMarks::MaxBytes> piece{};
    bytes::ByteMarks marks;
    std::array<std::uint8_t, data_area::LineBufferBytes> line{};
  };

  int fd_;
  std::unique_ptr<Buffers> buffers_;
  data_area::ReadChannel channel_;  // its position in the piece; no handle of the virtual DOS
  std::uint16_t line_length_ = 0;
  std::span<const std::uint8_t> text_;
};

}  // namespace commands
