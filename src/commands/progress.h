// The progress line of a long command-line run: how much of NEWER has been read, on a terminal's
// standard error, shown only once the run has taken a second, and wiped at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace commands {

class Progress {
 public:
  using Clock = std::function<std::int64_t()>;  // milliseconds, from any start
  using BytesRead = std::function<std::uint64_t()>;

  // `live`: the error stream is a terminal. `name`: NEWER as the user gave it.
  Progress(int errors, bool live, std::string name, std::uint64_t size, BytesRead bytes_read,
           Clock clock = monotonic_ms);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress() { wipe(); }

  // Cheap enough for every change of the screen.
  void tick();
  // Whether a line can be shown at all (the error stream is a terminal).
  bool live() const { return live_; }
  // Takes the line away, if one is shown.
  void wipe();

  static std::int64_t monotonic_ms();

 private:
  int errors_;
  bool live_;
  std::string name_;
  std::uint64_t size_;
  BytesRead bytes_read_;
  Clock clock_;
  std::int64_t start_ms_;
  std::int64_t last_ms_ = 0;
  std::size_t shown_width_ = 0;  // characters of the line on the terminal; 0: none
};

}  // namespace commands
