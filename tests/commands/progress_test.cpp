// The progress line: nothing in the first second or on a stream that is no terminal, then
// how much of NEWER is read, at most five times a second, and wiped at the end.
#include "commands/progress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/temp_dir.h"

namespace {

// `dir` is declared before `fd` because opening `fd` uses it, and the destructor closes `fd`
// before `dir` goes. The clock and the byte count are plain fields that a test sets by hand.
struct ProgressRig {
  test::TempDir dir;
  int fd = ::open((dir / "err").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::int64_t now = 0;
  std::uint64_t read = 0;
  ~ProgressRig() { ::close(fd); }

  commands::Progress make(bool live, const std::string& name = "DD2.REF") {
    // Both callbacks read the rig through `this`, so the rig must stay in place and outlive the
    // progress object.
    return commands::Progress(
        fd, live, name, 2'000'000, [this] { return read; }, [this] { return now; });
  }
  std::string written() const { return dir.read("err"); }
};

TEST(Progress, ShowsReadBytesAfterASecondAndWipesThem) {
  ProgressRig rig;
  std::string wiped;
  {
    auto progress = rig.make(true);
    rig.now = 999;
    rig.read = 1000;
    progress.tick();
    EXPECT_EQ(rig.written(), "");
    rig.now = 1000;
    progress.tick();
    const std::string first = "\rdriftdet: DD2.REF 0% (1,000 of 2,000,000 bytes)";
    EXPECT_EQ(rig.written(), first);
    // 199 ms after the last drawing is too soon; at 1200 the full 200 ms have passed and the line
    // is redrawn.
    rig.now = 1199;
    rig.read = 1'500'000;
    progress.tick();
    EXPECT_EQ(rig.written(), first);
    rig.now = 1200;
    progress.tick();
    const std::string second = "\rdriftdet: DD2.REF 75% (1,500,000 of 2,000,000 bytes)";
    EXPECT_EQ(rig.written(), first + second);
    progress.wipe();
    // The blanks number one less than `second` because its leading carriage return takes no
    // column.
    EXPECT_EQ(rig.written(), first + second + "\r" + std::string(second.size() - 1, ' ') + "\r");
    wiped = rig.written();
  }
  // The destructor has run by now and must add nothing after an explicit wipe.
  EXPECT_EQ(rig.written(), wiped) << "wiped once only";
}

TEST(Progress, StaysSilentOffATerminal) {
  ProgressRig rig;
  {
    auto progress = rig.make(false);
    rig.now = 5000;
    progress.tick();
  }
  EXPECT_EQ(rig.written(), "");
}

TEST(Progress, KeepsALongNameWithinOneRow) {
  ProgressRig rig;
  auto progress = rig.make(true, "/srv/snapshots/" + std::string(100, 'x') + "/DD2.REF");
  rig.now = 2000;
  progress.tick();
  // Without the leading carriage return the line fills 79 columns; the name is cut at its front,
  // so its end and the counts stay readable.
  const std::string line = rig.written().substr(1);
  EXPECT_EQ(line.size(), 79u);
  EXPECT_TRUE(line.starts_with("driftdet: ...xxx"));
  EXPECT_TRUE(line.ends_with("/DD2.REF 0% (0 of 2,000,000 bytes)"));
}

}  // namespace
