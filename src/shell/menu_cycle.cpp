#include "shell/menu_cycle.h"

#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"
#include "listing/file_close.h"
#include "shell/main_menu.h"
#include "shell/menu_keys.h"
#include "shell/program.h"
#include "shell/run_summary.h"

namespace shell {
namespace {

// Reads letters until one names a command (run it) or X (exit); other keys do nothing.
void run_menu_command(data_area::Driftdet& dd) {
  for (;;) {
    const console::KeyResult key = dd.console.read_menu_key();
    if (key.character == 'X') exit_program(dd);
    if (const Command command = find_command(key.character)) {
      command(dd);
      return;
    }
  }
}

}  // namespace

void menu_cycle(data_area::Driftdet& dd) {
  for (;;) {
    try {
      // The summary may still write to the OutputFile, so it comes before the closing.
      show_run_summary(dd);
      listing::close_channel_files(dd);
      // Memory that a large location took goes back until a run needs it again.
      dd.location_table.shrink();
      dd.lookup_index.release();
      dd.command = data_area::CommandState{};
      dd.summary_pending = false;
      dd.files = data_area::FileState{};
      dd.pc.video.set_video_mode(dd.saved_video_mode);
      show_main_menu(dd);
      run_menu_command(dd);
    } catch (const data_area::ReturnToMenu&) {
      // The command's call chain is gone; the next turn closes its files and clears it.
    }
  }
}

}  // namespace shell
