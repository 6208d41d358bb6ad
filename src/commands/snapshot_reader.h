// A listing or reference file read from a host descriptor, one location header or file line at
// a time, by the listing layer's line rules: a listing's file lines come out compacted, so a
// listing and a reference of the same tree give the same lines.
//
// It reads large blocks and walks their lines where they stand: a line is copied only when it
// must be rewritten (a listing's entry compacted) or when it runs over the end of a block. A
// line reads as the comparison's readers take it: its text up to the first CR, zero byte or LF,
// at most 298 bytes of it; a last line without LF is dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "bytes/same_bytes.h"
#include "commands/block_read_ahead.h"
#include "data_area/line_buffer.h"

namespace commands {

class SnapshotReader {
 public:
  enum class Item : std::uint8_t { Location, File, End };

  // The bytes read at a time.
  static constexpr std::size_t BlockBytes = 256 * 1024;

  // Reads `fd` from where it stands; the descriptor stays the caller's. With read-ahead the
  // next block is read on a thread of its own while this one is looked at. A smaller block only
  // serves to try the lines that run over a block's end.
  explicit SnapshotReader(int fd, std::size_t block_bytes = BlockBytes,
                          ReadAhead read_ahead = ReadAhead::Off);

  // The next location header or file line; skipped lines are passed over. Throws ReadFailure.
  Item next();

  // After Location: the Location (from column 13, without its end byte; empty for a short
  // header). After File: the compacted line's text. Good until the next call.
  std::span<const std::uint8_t> text() const { return text_; }
  // After File: the line as it stands in the file, its end bytes and LF included; empty for a
  // line longer than a block's carry, which the reader did not hold whole. Good until the next
  // call.
  std::span<const std::uint8_t> as_read() const { return as_read_; }

  // Passes over the next line when its bytes are those of `line` (a line as_read gave, of this
  // or another file): the same line, without reading it again. Throws ReadFailure.
  bool skip_same(std::span<const std::uint8_t> line) {
    if (end_ - pos_ < line.size()) return skip_same_after_refill(line);
    if (!bytes::same_bytes(base_ + pos_, line.data(), line.size())) return false;
    pos_ += line.size();
    return true;
  }

  // Passes over the next bytes when they are `bytes` (lines as_read gave, one after the other)
  // and stand in the block read; never reads.
  bool skip_same_in_block(std::span<const std::uint8_t> bytes) {
    if (end_ - pos_ < bytes.size() || std::memcmp(base_ + pos_, bytes.data(), bytes.size()) != 0) {
      return false;
    }
    pos_ += bytes.size();
    return true;
  }

 private:
  void refill();
  bool skip_same_after_refill(std::span<const std::uint8_t> line);

  // The start of a line carried over from the last block, the block, and behind it bytes
  // that the line rules may look at past a short line's end (never taken for its text).
  BlockReadAhead blocks_;
  std::uint8_t* base_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  bool cut_ = false;  // the line begun was cut at the last refill
  std::array<std::uint8_t, data_area::LineBufferBytes> compacted_{};
  std::span<const std::uint8_t> text_;
  std::span<const std::uint8_t> as_read_;
};

}  // namespace commands
