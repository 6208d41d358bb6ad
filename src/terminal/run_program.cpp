// The way in and out of a program: terminal checks, the session, errors and exit status.
#include "terminal/run_program.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "terminal/kept_rows.h"
#include "terminal/terminal_frontend.h"
#include "terminal/terminal_session.h"

namespace terminal {
namespace {

// The views need not end in a zero byte, so their lengths are passed as precisions, which printf
// takes as int.
void print_error(std::string_view program_name, std::string_view message) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program_name.size()), program_name.data(),
               static_cast<int>(message.size()), message.data());
}

}  // namespace

int run_program(std::string_view program_name, const Program& program, RunOptions options) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    print_error(program_name, "standard input and output must be a terminal");
    return 1;
  }
  // Must come before the session, because ncurses takes its character encoding from the locale in
  // force when it starts.
  use_utf8_locale();
  std::optional<TerminalSession> session;
  try {
    session.emplace();
  } catch (const std::exception& error) {
    print_error(program_name, error.what());
    return 1;
  }

  int status = 0;
  std::string error;
  // Filled after a return or a pc::ProgramExit. A failure leaves it empty, and then no rows are
  // printed.
  std::optional<std::array<std::uint8_t, pc::ScreenBytes>> last_screen;
  try {
    TerminalFrontend frontend(*session, std::string(program_name));
    frontend.wait_for_room();
    pc::Pc pc(frontend, pc::PcSettings{});
    // Caught at this level, an exit with a code still reaches the screen copy below instead of the
    // failure handlers.
    try {
      status = program(pc);
    } catch (const pc::ProgramExit& exit) {
      status = exit.code;
    }
    const auto screen = pc.video.displayed();
    last_screen.emplace();
    std::copy(screen.begin(), screen.end(), last_screen->begin());
  } catch (const std::exception& failure) {
    error = failure.what();
    status = 1;
  } catch (...) {
    error = "unexpected failure";
    status = 1;
  }

  // The depth has to be read while the session exists. The session is closed before anything is
  // printed, so that the rows and the error message land on the restored terminal.
  const ColourDepth depth = session->depth();
  session.reset();
  if (last_screen && options.keep_rows > 0) {
    const std::string text = kept_rows_text(*last_screen, options.keep_rows, depth);
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  if (!error.empty()) print_error(program_name, error);
  return status;
}

}  // namespace terminal
