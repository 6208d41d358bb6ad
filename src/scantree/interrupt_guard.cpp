#include "scantree/interrupt_guard.h"

#include <unistd.h>

namespace scantree {
namespace {
// Wakes the watcher when the guard goes away; never acted on otherwise.
constexpr int StopSignal = SIGUSR1;
}  // namespace

InterruptGuard::InterruptGuard(std::function<void()> on_interrupt)
    : on_interrupt_(std::move(on_interrupt)) {
  sigemptyset(&watched_);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal the caller ignores (nohup) stays ignored.
    struct sigaction current {};
    if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    sigaddset(&watched_, sig);
  }
  sigaddset(&watched_, StopSignal);
  pthread_sigmask(SIG_BLOCK, &watched_, &previous_mask_);
  watcher_ = std::thread([this] { watch(); });
}

InterruptGuard::~InterruptGuard() {
  stopping_ = true;
  pthread_kill(watcher_.native_handle(), StopSignal);
  watcher_.join();
  // Drop a stop signal that may still be pending for the process, then unblock.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, StopSignal);
  const timespec now{0, 0};
  while (sigtimedwait(&stop, nullptr, &now) == StopSignal) {
  }
  pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void InterruptGuard::watch() {
  for (;;) {
    int sig = 0;
    if (sigwait(&watched_, &sig) != 0) continue;
    if (sig == StopSignal) {
      if (stopping_) return;
      continue;
    }
    on_interrupt_();
    // End the process by the same signal, so the parent sees how it ended.
    signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    _exit(128 + sig);
  }
}

}  // namespace scantree
