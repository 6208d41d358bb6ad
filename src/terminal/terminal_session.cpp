// Setting ncurses up for the virtual PC and putting the terminal back afterwards.
#include "terminal/terminal_session.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "pc/keyboard.h"
#include "terminal/ncurses_wide.h"
#include "terminal/terminal_type.h"

namespace terminal {
namespace {

// Esc must not wait long for the rest of a sequence that is not coming.
constexpr int EscapeDelayMs = 25;

// putp() writes through stdio, not through the screen's own output: flush it at once so that
// it keeps its place among the screen updates.
void send(const std::string& bytes) {
  if (bytes.empty()) return;
  putp(bytes.c_str());
  std::fflush(stdout);
}

std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

}  // namespace

void use_utf8_locale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

TerminalSession::TerminalSession() : restore_(STDOUT_FILENO) {
  const char* term = std::getenv("TERM");
  require_cursor_addressing(term);
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    throw std::runtime_error(std::string("cannot drive this terminal (TERM=") +
                             (term != nullptr ? term : "") + ")");
  }
  set_term(screen_);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // the bytes are decoded by KeyDecoder
  meta(stdscr, TRUE);
  typeahead(-1);  // a screen update always completes, also with keys waiting
  scrollok(stdscr, FALSE);
  set_escdelay(EscapeDelayMs);
  if (has_colors() && start_color() == OK && COLOR_PAIRS > 1) {
    depth_ = depth_for_colours(COLORS);
    colour_pairs_ = COLOR_PAIRS;
  }
  // Application keypad mode, so that the numeric keypad's keys can be told from the digits.
  send(capability("smkx"));
  keypad_local_ = capability("rmkx");
  update_reset_sequence();
}

TerminalSession::~TerminalSession() {
  close();
}

void TerminalSession::close() {
  if (screen_ == nullptr) return;
  send(keypad_local_);
  curs_set(1);
  endwin();
  delscreen(std::exchange(screen_, nullptr));
  restore_.disarm();
}

void TerminalSession::update_reset_sequence() {
  // CAN first: it ends any escape sequence that the signal interrupted halfway.
  std::string bytes = "\x18";
  bytes += capability("sgr0");
  bytes += capability("cnorm");
  bytes += keypad_local_;
  if (const auto leave = capability("rmcup"); !leave.empty()) {
    bytes += leave;
  } else if (const auto move = capability("cup"); !move.empty()) {
    // No alternate screen: go below what is shown, so that the prompt does not land in it.
    if (const char* bottom = tiparm(move.c_str(), LINES - 1, 0)) bytes += bottom;
    bytes += "\r\n";
  }
  restore_.set_reset_sequence(bytes);
}

void TerminalSession::add_terminal_keys(KeyDecoder& decoder) const {
  const std::pair<const char*, pc::Key> named[] = {
      {"kcuu1", pc::keys::Up},         {"kcud1", pc::keys::Down},
      {"kcub1", pc::keys::Left},       {"kcuf1", pc::keys::Right},
      {"khome", pc::keys::Home},       {"kend", pc::keys::End},
      {"kich1", pc::keys::Ins},        {"kdch1", pc::keys::Del},
      {"kpp", pc::keys::PgUp},         {"knp", pc::keys::PgDn},
      {"kcbt", pc::keys::ShiftTab},    {"kent", pc::keys::Enter},
      {"ka1", *pc::keys::keypad('7')}, {"ka3", *pc::keys::keypad('9')},
      {"kb2", *pc::keys::keypad('5')}, {"kc1", *pc::keys::keypad('1')},
      {"kc3", *pc::keys::keypad('3')},
  };
  for (const auto& [name, key] : named) decoder.add_sequence(capability(name), key);
  for (int n = 1; n <= 10; ++n) {
    decoder.add_sequence(capability(("kf" + std::to_string(n)).c_str()), pc::keys::function(n));
  }
}

}  // namespace terminal
