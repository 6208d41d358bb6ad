// Drawing the virtual screen through ncurses and reading key bytes for the decoder.
#include "terminal/terminal_frontend.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

#include "cp437/cp437.h"
#include "pc/video.h"
#include "terminal/attribute_style.h"
#include "terminal/ncurses_wide.h"

namespace terminal {
namespace {

// How long the rest of an escape sequence may take to come after its ESC.
constexpr int EscapeWaitMs = 25;
// The shortest time between two drawings while the program writes: 1/30 s.
constexpr long DrawIntervalNs = 1'000'000'000L / 30;

// A monotonic clock, so that setting the system time cannot upset the drawing interval.
timespec coarse_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return now;
}

// The nanosecond part may be negative: from 1.9 s to 2.1 s gives 1,000,000,000 - 800,000,000 =
// 200,000,000.
long nanoseconds_between(const timespec& from, const timespec& to) {
  return (to.tv_sec - from.tv_sec) * 1'000'000'000L + (to.tv_nsec - from.tv_nsec);
}

}  // namespace

// The session is held by reference and must outlive this object. Combination -1 marks a cell that
// is not counted in cells_showing_ yet.
TerminalFrontend::TerminalFrontend(TerminalSession& session, std::string program_name)
    : session_(session),
      program_name_(std::move(program_name)),
      pairs_(colour_combinations(session.depth()), session.colour_pairs()),
      cells_showing_(static_cast<std::size_t>(colour_combinations(session.depth())), 0) {
  session_.add_terminal_keys(decoder_);
  cell_combination_.fill(-1);
}

bool TerminalFrontend::fits() const {
  return LINES >= pc::ScreenRows && COLS >= pc::ScreenColumns;
}

pc::Key TerminalFrontend::wait_key(const pc::Video& video) {
  check_size();
  draw(video);
  for (;;) {
    while (auto key = decoder_.next()) {
      if (fits()) return *key;  // keys pressed while the notice shows are not the program's
    }
    const bool pending = decoder_.pending();
    std::uint8_t byte = 0;
    // With a sequence pending the wait is short, and its timeout makes flush() settle the bytes,
    // so a lone ESC becomes the Esc key. Otherwise the read blocks.
    switch (read_input(pending ? EscapeWaitMs : -1, byte)) {
      case Input::Byte:
        // In raw mode Ctrl-C arrives as byte 0x03 and raises no signal, so it is sent by hand
        // here. When the screen fits, the byte is decoded as a key for the program.
        if (!fits() && byte == 0x03) kill(getpid(), SIGINT);  // Ctrl-C, as the notice says
        decoder_.feed(byte);
        break;
      case Input::Resize:
        draw(video);
        break;
      case Input::Timeout:
        decoder_.flush();
        break;
    }
  }
}

// Bytes other than Ctrl-C are dropped without reaching the decoder. After a resize the notice is
// drawn again with the new size.
void TerminalFrontend::wait_for_room() {
  while (!fits()) {
    show_notice();
    std::uint8_t byte = 0;
    if (read_input(-1, byte) == Input::Byte && byte == 0x03) kill(getpid(), SIGINT);
  }
}

TerminalFrontend::Input TerminalFrontend::read_input(int timeout_ms, std::uint8_t& byte) {
  for (;;) {
    wtimeout(stdscr, timeout_ms);
    // Cleared so that an EINTR left by an earlier call is not taken for this one's.
    errno = 0;
    const int input = wgetch(stdscr);
    if (input == KEY_RESIZE) {
      resized();
      return Input::Resize;
    }
    if (input == ERR) {
      // A failed read also counts as a timeout here. The caller's flush() then leaves nothing
      // pending, so its next read has no limit and throws if the terminal is really gone.
      if (timeout_ms >= 0) return Input::Timeout;
      if (errno == EINTR) continue;
      throw std::runtime_error("the terminal can no longer be read");
    }
    if (input >= 0 && input <= 0xFF) {
      byte = static_cast<std::uint8_t>(input);
      return Input::Byte;
    }
  }
}

void TerminalFrontend::bell(const pc::Video& video) {
  check_size();
  draw(video);
  beep();
}

// Changes skipped here are not lost: the next drawing compares the whole screen with drawn_ and
// picks them up.
void TerminalFrontend::screen_changed(const pc::Video& video) {
  const timespec now = coarse_now();
  if (nanoseconds_between(last_draw_, now) < DrawIntervalNs) return;
  check_size();
  draw(video);
}

void TerminalFrontend::check_size() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return;
  }
  if (size.ws_row != LINES || size.ws_col != COLS) {
    resizeterm(size.ws_row, size.ws_col);
    resized();
  }
}

// The notice is wiped too, so it must be allowed to show again. The reset sequence may contain a
// move to the last line, which depends on the new height.
void TerminalFrontend::resized() {
  wclear(stdscr);  // the next refresh clears the whole terminal first
  drawn_valid_ = false;
  notice_shown_ = false;
  session_.update_reset_sequence();
}

void TerminalFrontend::draw(const pc::Video& video) {
  last_draw_ = coarse_now();
  if (!fits()) {
    show_notice();
    return;
  }
  if (notice_shown_) {
    wclear(stdscr);
    notice_shown_ = false;
    drawn_valid_ = false;
  }
  // Cells go first because writing them moves the window's cursor; it is then placed and shown
  // after the refresh. A cursor to be hidden is hidden before the refresh, so it is not seen
  // jumping about.
  draw_cells(video.displayed());
  const pc::CursorPosition cursor = video.cursor();
  if (video.cursor_visible()) {
    wmove(stdscr, cursor.row, cursor.column);
    wrefresh(stdscr);
    set_cursor_visible(true);
  } else {
    set_cursor_visible(false);
    wrefresh(stdscr);
  }
}

// Brings stdscr in line with the screen, one span per row from the first changed cell to the last.
// Changes in columns 3 and 10 rewrite the eight cells 3 to 10. The terminal itself is updated by
// the caller's wrefresh().
void TerminalFrontend::draw_cells(std::span<const std::uint8_t, pc::ScreenBytes> screen) {
  if (!drawn_valid_) {
    cell_combination_.fill(-1);
    std::fill(cells_showing_.begin(), cells_showing_.end(), 0);
  }
  const ColourDepth depth = session_.depth();
  std::array<cchar_t, pc::ScreenColumns> cells{};
  for (int row = 0; row < pc::ScreenRows; ++row) {
    int first = 0;
    int last = pc::ScreenColumns - 1;
    if (drawn_valid_) {
      const auto same = [&](int column) {
        const std::size_t at = pc::cell_offset(row, column);
        return screen[at] == drawn_[at] && screen[at + 1] == drawn_[at + 1];
      };
      while (first < pc::ScreenColumns && same(first)) ++first;
      // Past this point column first differs, so the backward scan stops there at the latest and
      // needs no bound.
      if (first == pc::ScreenColumns) continue;
      while (same(last)) --last;
    }
    for (int column = first; column <= last; ++column) {
      const std::size_t at = pc::cell_offset(row, column);
      const CellStyle style = style_for(screen[at + 1], depth);
      short pair = 0;
      if (depth != ColourDepth::None) {
        auto& shown = cell_combination_[static_cast<std::size_t>(row * pc::ScreenColumns + column)];
        const int combination = colour_combination(style, depth);
        // The cell's old combination is released before a pair is requested, so that a pair which
        // just this cell was using counts as free. The new one is counted afterwards, keeping the
        // counts equal to what cell_combination_ records.
        if (shown >= 0) --cells_showing_[static_cast<std::size_t>(shown)];
        pair = pair_for(combination);
        shown = static_cast<std::int16_t>(combination);
        ++cells_showing_[static_cast<std::size_t>(combination)];
      }
      attr_t attributes = A_NORMAL;
      if (style.bold) attributes |= A_BOLD;
      if (style.blink) attributes |= A_BLINK;
      if (style.reverse) attributes |= A_REVERSE;
      const wchar_t text[2] = {static_cast<wchar_t>(cp437::glyph(screen[at])), L'\0'};
      setcchar(&cells[static_cast<std::size_t>(column - first)], text, attributes, pair, nullptr);
    }
    mvwadd_wchnstr(stdscr, row, first, cells.data(), last - first + 1);
  }
  std::copy(screen.begin(), screen.end(), drawn_.begin());
  drawn_valid_ = true;
}

// A combination is background * foregrounds + foreground. With 16 foregrounds, 30 is foreground 14
// on background 1; with 8 it is foreground 6 on background 3. The first callback tells whether a
// combination is still on some cell.
short TerminalFrontend::pair_for(int combination) {
  const int foregrounds = session_.depth() == ColourDepth::Sixteen ? 16 : 8;
  return pairs_.pair_for(
      combination,
      [this](int shown) { return cells_showing_[static_cast<std::size_t>(shown)] > 0; },
      [foregrounds](short pair, int defined) {
        init_pair(pair, static_cast<short>(defined % foregrounds),
                  static_cast<short>(defined / foregrounds));
      });
}

void TerminalFrontend::show_notice() {
  if (notice_shown_) return;
  wclear(stdscr);
  set_cursor_visible(false);
  const std::string lines[] = {
      program_name_ + " needs a window of at least 80 x 25.",
      "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) +
          ": please make it larger.",
      "(Ctrl-C ends " + program_name_ + ".)",
  };
  wmove(stdscr, 0, 0);
  for (const auto& line : lines) {
    waddstr(stdscr, line.c_str());
    // A line that exactly fills the width has already wrapped to column 0, and a newline would
    // then leave an empty row.
    if (getcurx(stdscr) != 0) waddch(stdscr, '\n');
  }
  wrefresh(stdscr);
  notice_shown_ = true;
  // The notice has overwritten the cells in stdscr, so drawn_ no longer describes it.
  drawn_valid_ = false;
}

void TerminalFrontend::set_cursor_visible(bool visible) {
  // The initial -1 equals neither state, so the first call reaches curs_set().
  if (cursor_visible_ == static_cast<int>(visible)) return;
  curs_set(visible ? 1 : 0);
  cursor_visible_ = visible;
}

}  // namespace terminal
