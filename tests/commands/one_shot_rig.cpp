/*
 * Runs commands either through the command-line entry point, with both streams caught in files, or
 * through the menu with scripted keys, so tests can compare the two. The working directory is
 * passed in as a setting; the process's own is not changed here. Two further helpers fork a body
 * into a child and hand back its raw wait status.
 */
#include "one_shot_rig.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "commands/run.h"
#include "pc/key_script.h"
#include "pc/pc.h"
#include "shell/program.h"

namespace test {

Shot run_shot(const TempDir& cwd, const std::vector<std::string>& args, const pc::FaultPlan& faults,
              commands::Context context) {
  // Kept apart from `cwd`, so the caught streams do not show up among the files the command works
  // on.
  const TempDir streams;
  const auto open_stream = [&](const char* name) {
    return ::open((streams / name).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  };
  context.pc.current_directory = cwd.str();
  context.faults = faults;
  context.output = open_stream("out");
  context.errors = open_stream("err");
  std::vector<const char*> words;
  for (const std::string& arg : args) words.push_back(arg.c_str());
  Shot shot;
  shot.status = commands::run(commands::parse_command_line(words), context);
  ::close(context.output);
  ::close(context.errors);
  shot.out = streams.read("out");
  shot.err = streams.read("err");
  return shot;
}

pid_t start_child(const std::function<int()>& body) {
  const pid_t child = ::fork();
  // _exit skips exit handlers and the flushing of stdio buffers copied from the parent, which
  // could otherwise be written twice.
  if (child == 0) ::_exit(body());
  return child;
}

int wait_child(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

std::string menu_report(const TempDir& dir, char letter, char option, int older_row,
                        int newer_row) {
  // A report left by an earlier call must not pass for this one's.
  std::filesystem::remove(dir / "MENU.TXT");
  pc::KeyScript script;
  script.type("R").type("MENU.TXT").key(pc::keys::Enter);
  script.type(std::string{letter, option});
  script.repeat(pc::keys::Down, older_row).key(pc::keys::Enter);
  script.repeat(pc::keys::Down, newer_row).key(pc::keys::Enter);
  // "A report file was created," and the totals page; then the menu again.
  script.key(pc::keys::Space).key(pc::keys::Space).type("X");
  pc::Pc pc(script, {.current_directory = dir.str()});
  EXPECT_EQ(shell::run_driftdet(pc), 0);
  // Keys left over would mean the menu ended before the script did.
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(script.bells(), 0);
  return dir.read("MENU.TXT");
}

}  // namespace test
