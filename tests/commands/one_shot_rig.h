// Runs DRIFTDET's one-shot commands in this process, on real files in temporary directories,
// with standard output and standard error caught in files; and the same work through the menu.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/context.h"
#include "pc/faults.h"
#include "support/temp_dir.h"

namespace test {

// What a command left: its exit status and what it wrote to the two streams.
struct Shot {
  int status = -1;
  std::string out, err;
};

// The command line `args` (without the program name) run with `cwd` as current directory.
Shot run_shot(const TempDir& cwd, const std::vector<std::string>& args,
              const pc::FaultPlan& faults = {}, commands::Context context = {});

// Starts `body` in a child process, which ends with what `body` returns once everything `body`
// made is gone (a process killed in it ends there); and waits for it, giving its wait status.
pid_t start_child(const std::function<int()>& body);
int wait_child(pid_t child);
inline int in_child(const std::function<int()>& body) {
  return wait_child(start_child(body));
}

// The report that R (with the name MENU.TXT), then the menu letter and its option key, the
// OLDer and the NEWer pick (by their rows in the picker) write in `dir`.
std::string menu_report(const TempDir& dir, char letter, char option, int older_row, int newer_row);

}  // namespace test
