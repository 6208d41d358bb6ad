// A small program for the end-to-end tests of the terminal front end: it shows known cells
// (colours, box lines, an arrow, the glyph of 0Ah) and echoes every key it gets as
// "#n cc/ss" (character and scan code in hex). Some keys do more:
//   q  ends with exit code 7          x  throws an exception
//   b  rings the bell                 h  parks (hides) the cursor, again shows it
//   w  writes for 1.5 s without waiting for a key, then "WORK DONE"
//   k  crashes (SIGSEGV)
// Usage: frontend_probe [keep_rows]
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "pc/pc.h"
#include "terminal/run_program.h"

namespace {

void put_text(pc::Video& video, int row, int column, const std::string& text,
              std::uint8_t attribute) {
  for (const char character : text) {
    video.poke_cell(pc::ColourSegment, pc::cell_offset(row, column),
                    static_cast<std::uint8_t>(character), attribute);
    ++column;
  }
}

int probe(pc::Pc& pc) {
  auto& video = pc.video;
  put_text(video, 0, 0, "FRONTEND PROBE", 0x1E);
  put_text(video, 1, 0, "\xC9\xCD\xCD\xBB", 0x0F);
  put_text(video, 1, 6, "\x1A", 0x0C);
  put_text(video, 1, 8, "\x0A", 0x07);
  put_text(video, 2, 0, "READY", 0x0A);
  put_text(video, 14, 0, "LAST KEPT ROW", 0x4F);
  video.set_cursor(2, 5);
  bool cursor_shown = true;
  for (int count = 1;; ++count) {
    const pc::Key key = pc.keyboard.wait_key();
    char line[32];
    std::snprintf(line, sizeof line, "#%d %02X/%02X   ", count, key.character, key.scan);
    put_text(video, 3, 0, line, 0x07);
    switch (key.character) {
      case 'q':
        pc.dos.terminate(7);
      case 'x':
        throw std::runtime_error("the probe failed on purpose");
      case 'b':
        pc.dos.char_out(0x07);
        break;
      case 'h':
        cursor_shown = !cursor_shown;
        video.set_cursor(cursor_shown ? 2 : pc::ParkedRow, cursor_shown ? 5 : 0);
        break;
      case 'w': {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        for (long round = 0; std::chrono::steady_clock::now() < end; ++round) {
          put_text(video, 4, 0, "WORK " + std::to_string(round), 0x07);
        }
        put_text(video, 4, 0, "WORK DONE            ", 0x07);
        break;
      }
      case 'k':
        raise(SIGSEGV);
        break;
      default:
        break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  terminal::RunOptions options;
  if (argc > 1) options.keep_rows = std::atoi(argv[1]);
  return terminal::run_program("frontend_probe", probe, options);
}
