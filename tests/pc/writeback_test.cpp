// Large files are flushed in the background while they are written: the file is whole and the
// commit succeeds; a flush that could not be made is heard by whoever finishes the file.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/key_script.h"
#include "pc/pc.h"
#include "pc/writeback.h"
#include "support/temp_dir.h"

namespace {

TEST(Writeback, ALargeFileWrittenInPiecesIsWholeAfterItsCommit) {
  test::TempDir dir;
  pc::KeyScript script;
  pc::Pc pc{script, {.current_directory = dir.str()}};
  const auto handle = pc.dos.create("BIG.REF");
  ASSERT_TRUE(handle);
  std::string expected;
  std::vector<std::uint8_t> piece(64000);
  for (int n = 0; n < 200; ++n) {  // 12.8 MB: flushes start on the way
    std::fill(piece.begin(), piece.end(), static_cast<std::uint8_t>('a' + n % 26));
    ASSERT_TRUE(pc.dos.write(handle.value, piece));
    expected.append(piece.begin(), piece.end());
  }
  EXPECT_TRUE(pc.dos.commit(handle.value));
  EXPECT_TRUE(pc.dos.close(handle.value));
  EXPECT_TRUE(dir.read("BIG.REF") == expected);
}

TEST(Writeback, FinishGivesTheFirstFailureOnceAndIgnoresWhatHasNothingToFlush) {
  pc::Writeback writeback;
  EXPECT_EQ(writeback.finish(1), 0);  // never started

  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  writeback.start(2, pipe_ends[1]);  // a pipe keeps nothing to flush
  ::close(pipe_ends[1]);             // the flush works on its own descriptor
  EXPECT_EQ(writeback.finish(2), 0);
  ::close(pipe_ends[0]);

  writeback.start(3, -1);
  EXPECT_EQ(writeback.finish(3), EBADF);
  EXPECT_EQ(writeback.finish(3), 0);  // heard once
}

}  // namespace
