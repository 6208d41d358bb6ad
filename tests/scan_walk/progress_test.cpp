// The progress line: once the scan is being interrupted it is wiped and never drawn again,
// though the scanning thread may still report progress for a moment.
#include "scan_walk/progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// Standard error goes to a temporary file while the object lives.
class CapturedStderr {
 public:
  CapturedStderr() : file_(std::tmpfile()), saved_(::dup(STDERR_FILENO)) {
    ::dup2(::fileno(file_), STDERR_FILENO);
  }
  ~CapturedStderr() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    std::fclose(file_);
  }
  std::string text() const {
    std::string all;
    std::rewind(file_);
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_)) all += static_cast<char>(c);
    return all;
  }

 private:
  std::FILE* file_;
  int saved_;
};

TEST(Progress, StoppedLineIsWipedAndNeverDrawnAgain) {
  CapturedStderr captured;
  scan_walk::Progress progress(true);
  scan_walk::ScanCounts counts{.directories = 3, .files = 7};
  progress.update(counts);
  EXPECT_EQ(captured.text(), "\rscantree: 3 directories, 7 files\033[K");

  progress.stop();
  EXPECT_EQ(captured.text(), "\rscantree: 3 directories, 7 files\033[K\r\033[K");
  // Past the pause between two updates, the scan reports again: nothing is drawn.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  counts.files = 4096;
  progress.update(counts);
  progress.clear();
  EXPECT_EQ(captured.text(), "\rscantree: 3 directories, 7 files\033[K\r\033[K");
}

TEST(Progress, ShowsTheBytesHashedWhenMakingDigests) {
  CapturedStderr captured;
  scan_walk::Progress progress(true, /*hashing=*/true);
  progress.update({.directories = 1, .files = 2, .hashed = 1'234'567});
  EXPECT_EQ(captured.text(), "\rscantree: 1 directory, 2 files, 1,234,567 bytes hashed\033[K");
}

}  // namespace
