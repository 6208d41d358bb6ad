#include "commands/progress.h"

#include <algorithm>
#include <ctime>
#include <string_view>

#include "bytes/grouped_number.h"
#include "commands/context.h"

namespace commands {
namespace {

constexpr std::int64_t QuietMs = 1000;  // a run this short shows no line
constexpr std::int64_t StepMs = 200;    // the line changes at most this often
constexpr std::size_t LineWidth = 79;   // fits the narrowest terminal without wrapping
constexpr std::string_view Prefix = "driftdet: ";

std::string grouped(std::uint64_t n) {
  return std::string(bytes::grouped_number(n).view());
}

}  // namespace

Progress::Progress(int errors, bool live, std::string name, std::uint64_t size,
                   BytesRead bytes_read, Clock clock)
    : errors_(errors),
      live_(live),
      name_(std::move(name)),
      size_(size),
      bytes_read_(std::move(bytes_read)),
      clock_(std::move(clock)),
      start_ms_(live_ ? clock_() : 0) {}

std::int64_t Progress::monotonic_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return now.tv_sec * 1000 + now.tv_nsec / 1'000'000;
}

void Progress::tick() {
  if (!live_) return;
  const std::int64_t now = clock_();
  if (now - start_ms_ < QuietMs || (shown_width_ > 0 && now - last_ms_ < StepMs)) return;
  last_ms_ = now;
  const std::uint64_t done = std::min(bytes_read_(), size_);
  const std::uint64_t percent = size_ == 0 ? 100 : done * 100 / size_;
  const std::string figures =
      " " + std::to_string(percent) + "% (" + grouped(done) + " of " + grouped(size_) + " bytes)";
  std::string name = name_;
  // A line that wraps could not be taken back with a carriage return: a long name loses its
  // beginning.
  const std::size_t room = LineWidth - std::min(LineWidth, Prefix.size() + figures.size());
  if (name.size() > room) name = room > 3 ? "..." + name.substr(name.size() - (room - 3)) : "";
  std::string line = std::string(Prefix) + name + figures;
  const std::size_t width = line.size();
  // Blanks wipe what a longer line before left; no terminal control is needed.
  if (width < shown_width_) line.append(shown_width_ - width, ' ');
  shown_width_ = width;
  (void)pc::write_all(errors_, "\r" + line);
}

void Progress::wipe() {
  if (shown_width_ == 0) return;
  (void)pc::write_all(errors_, "\r" + std::string(shown_width_, ' ') + "\r");
  shown_width_ = 0;
}

}  // namespace commands
