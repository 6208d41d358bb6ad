// The signal handlers that put the terminal back, and the state they read.
#include "terminal/emergency_restore.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

#include "pc/write_all.h"

namespace terminal {
namespace {

// Signals that end the process: restore, then exit with 128 + signal.
constexpr std::array EndingSignals{SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGUSR2, SIGALRM};
// Crashes: restore, then let the earlier handler or the default action have the signal.
constexpr std::array CrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP};

constexpr std::size_t SequenceCapacity = 512;

struct State {
  int fd = -1;
  bool modes_saved = false;
  termios modes{};
  // Two buffers, so that a new sequence is prepared while a handler may read the other.
  std::array<std::array<char, SequenceCapacity>, 2> sequences{};
  std::array<std::size_t, 2> lengths{};
  volatile sig_atomic_t current = 0;
  volatile sig_atomic_t armed = 0;
  std::array<struct sigaction, NSIG> previous{};
  std::array<bool, NSIG> installed{};
};

State state;

void restore_now() {
  const int which = state.current;
  (void)pc::write_all(state.fd, state.sequences[which].data(), state.lengths[which]);
  if (state.modes_saved) tcsetattr(state.fd, TCSANOW, &state.modes);
}

bool is_crash(int signal_number) {
  return std::find(CrashSignals.begin(), CrashSignals.end(), signal_number) != CrashSignals.end();
}

void on_signal(int signal_number, siginfo_t* info, void* /*context*/) {
  const int saved_errno = errno;
  if (state.armed) {
    state.armed = 0;
    restore_now();
  }
  if (!is_crash(signal_number)) _exit(128 + signal_number);
  // Hand the signal on: a fault of the code itself happens again when the handler returns,
  // now with the earlier handler in place; a sent signal is sent again.
  sigaction(signal_number, &state.previous[signal_number], nullptr);
  if (info == nullptr || info->si_code <= 0) raise(signal_number);
  errno = saved_errno;
}

void install(int signal_number) {
  struct sigaction previous {};
  if (sigaction(signal_number, nullptr, &previous) != 0) return;
  if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_sigaction = on_signal;
  action.sa_flags = SA_SIGINFO;
  sigfillset(&action.sa_mask);
  if (sigaction(signal_number, &action, &state.previous[signal_number]) == 0) {
    state.installed[signal_number] = true;
  }
}

}  // namespace

EmergencyRestore::EmergencyRestore(int fd) {
  if (state.fd >= 0) throw std::logic_error("the terminal is already being looked after");
  state.fd = fd;
  state.modes_saved = tcgetattr(fd, &state.modes) == 0;
  state.lengths = {0, 0};
  state.current = 0;
  state.installed.fill(false);
  state.armed = 1;
  for (const int signal_number : EndingSignals) install(signal_number);
  for (const int signal_number : CrashSignals) install(signal_number);
}

EmergencyRestore::~EmergencyRestore() {
  disarm();
  state.fd = -1;
}

void EmergencyRestore::set_reset_sequence(std::string_view bytes) {
  const int spare = 1 - state.current;
  const std::size_t length = std::min(bytes.size(), SequenceCapacity);
  std::memcpy(state.sequences[spare].data(), bytes.data(), length);
  state.lengths[spare] = length;
  state.current = spare;
}

void EmergencyRestore::disarm() {
  state.armed = 0;
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (state.installed[signal_number]) {
      sigaction(signal_number, &state.previous[signal_number], nullptr);
      state.installed[signal_number] = false;
    }
  }
}

}  // namespace terminal
