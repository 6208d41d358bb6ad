// The marks of a piece name exactly its LFs, and its CRs and zero bytes, from any position,
// and nothing behind the piece, however long a piece marked before it was; in both widths.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "bytes/byte_marks.h"

namespace {

TEST(ByteMarks, WindowsFromEveryPositionNameTheMarkedBytes) {
  std::mt19937 random(1624);
  bytes::ByteMarks marks;
  for (const bool by_chunks : {false, true}) {
    for (const std::size_t size : {300, 0, 1, 63, 64, 65, 200, 129, 3000, 127}) {
      std::vector<std::uint8_t> buffer(size + 80);
      // Behind the piece, bytes that would be marks if they were read.
      for (std::uint8_t& byte : buffer) byte = "\n\r\0a"[random() % 4];
      if (by_chunks) {
        marks.mark_by_chunks(std::span(buffer).first(size));
      } else {
        marks.mark(std::span(buffer).first(size));
      }
      for (std::size_t at = 0; at < size + 1; ++at) {
        std::uint64_t lfs = 0;
        std::uint64_t ends = 0;
        for (std::size_t i = 0; i < 64 && at + i < size; ++i) {
          lfs |= std::uint64_t{buffer[at + i] == '\n'} << i;
          ends |= std::uint64_t{buffer[at + i] == '\r' || buffer[at + i] == 0} << i;
        }
        ASSERT_EQ(marks.lfs_from(at), lfs) << size << " at " << at;
        ASSERT_EQ(marks.ends_from(at), ends) << size << " at " << at;
      }
    }
  }
}

}  // namespace
