// Puts the terminal back when the process is ended by a signal or crashes.
//
// A signal handler cannot call endwin() (it is not async-signal-safe), so the handler does
// only what is: write() a reset sequence prepared beforehand (leave the alternate screen,
// show the cursor, plain colours, keypad back to normal) and tcsetattr() the terminal modes
// saved at the start. Then SIGTERM, SIGHUP, SIGINT (and the like) end the process with
// status 128 + signal; a crash (SIGSEGV, SIGABRT, ...) goes on to the handler that was there
// before, or the default action, so a core dump or a sanitizer report still happens.
//
// There is one terminal per process, so the state the handlers read is kept in static
// storage inside this file; one EmergencyRestore may exist at a time.
#pragma once

#include <string_view>

namespace terminal {

class EmergencyRestore {
 public:
  // Saves the modes of the terminal on fd and installs the handlers (signals that were
  // ignored when the program started stay ignored).
  explicit EmergencyRestore(int fd);
  ~EmergencyRestore();
  EmergencyRestore(const EmergencyRestore&) = delete;
  EmergencyRestore& operator=(const EmergencyRestore&) = delete;

  // The bytes a handler writes to put the screen back; may be set again at any time.
  void set_reset_sequence(std::string_view bytes);
  // Puts the saved handlers back (the terminal has been restored the ordinary way).
  void disarm();
};

}  // namespace terminal
