// Removes the unfinished listing when the user interrupts the scan (SIGINT, SIGTERM, SIGHUP),
// then ends the process by that same signal, as an interrupted program should.
#pragma once

#include <pthread.h>
#include <signal.h>
#include <atomic>
#include <functional>
#include <thread>

namespace scantree {

class InterruptGuard {
 public:
  // Blocks the three signals in the calling thread (so in every thread it starts later) and
  // hands them to a watcher thread that calls `on_interrupt` before the process ends.
  explicit InterruptGuard(std::function<void()> on_interrupt);
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;
  // Stops the watcher and restores the signal mask; a signal still pending is then delivered.
  ~InterruptGuard();

 private:
  void watch();

  std::function<void()> on_interrupt_;
  sigset_t watched_{};
  sigset_t previous_mask_{};
  std::atomic<bool> stopping_{false};
  std::thread watcher_;
};

}  // namespace scantree
