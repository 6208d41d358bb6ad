#include "terminal/terminal_type.h"

#include <unistd.h>

#include <stdexcept>
#include <string>

// term.h defines a macro for every capability name: it stays in this file.
#include "terminal/ncurses_wide.h"
// clang-format off
#include <term.h>
// clang-format on

namespace terminal {

void require_cursor_addressing(const char* term) {
  if (term == nullptr || *term == 0) {
    throw std::runtime_error("TERM is not set; a terminal that can place the cursor is needed");
  }
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    throw std::runtime_error(std::string("the terminal type '") + term + "' is not known here");
  }
  const char* move = tigetstr("cup");
  const bool addressable = move != nullptr && move != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!addressable) {
    throw std::runtime_error(std::string("the terminal type '") + term +
                             "' cannot place the cursor");
  }
}

}  // namespace terminal
