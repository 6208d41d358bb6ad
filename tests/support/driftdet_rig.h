// DRIFTDET on a virtual PC in a temporary directory, with keys from a script: for tests that run
// the whole program, or its operations and commands on a data area of the rig's own.
//
//   TEST_F(SomeTest, WholeProgram) {       // SomeTest = test::ShellTest: not started
//     dir.write("DD1.REF", "...");          // files of the current directory
//     script.type("v").check([](const pc::Video& video) { ... }).type("X");
//     EXPECT_EQ(run(), 0);                  // the program, with a data area of its own
//   }
//   test::DriftdetRig rig;                  // started: blocks, CurrentDirText, SavedVideoMode
//   rig.script.key(pc::keys::Esc);
//   EXPECT_TRUE(rig.left_to_menu(some_command));
// A rig that runs the whole program leaves its own data area unstarted: both would take their
// memory blocks from the same PC.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"
#include "pc/key_script.h"
#include "pc/pc.h"
#include "shell/program.h"
#include "support/temp_dir.h"

namespace test {

enum class DataArea { Started, NotStarted };

struct DriftdetRig {
  // The PC has these settings; its current directory is the rig's own unless they name one.
  explicit DriftdetRig(pc::PcSettings settings = {}, DataArea data_area = DataArea::Started)
      : pc{script, in_dir(std::move(settings))} {
    if (data_area == DataArea::Started) shell::start_up(dd);
  }

  TempDir dir;
  pc::KeyScript script;
  pc::Pc pc;
  std::unique_ptr<data_area::Driftdet> data = shell::make_data_area(pc);
  data_area::Driftdet& dd = *data;

  // The whole program, as the terminal runs it; returns the exit code.
  int run() { return shell::run_driftdet(pc); }

  // Runs an operation; true when it left through return_to_menu.
  bool left_to_menu(const std::function<void(data_area::Driftdet&)>& operation) {
    try {
      operation(dd);
    } catch (const data_area::ReturnToMenu&) {
      return true;
    }
    return false;
  }

  // A zero-terminated text of the data area as a string.
  template <class Bytes>
  static std::string text_of(const Bytes& bytes) {
    std::string text;
    for (auto byte : bytes) {
      if (byte == 0) break;
      text += static_cast<char>(byte);
    }
    return text;
  }

 private:
  pc::PcSettings in_dir(pc::PcSettings settings) const {
    if (settings.current_directory.empty()) settings.current_directory = dir.str();
    return settings;
  }
};

// The rig as a fixture, its data area not started: a test runs the whole program, or starts
// the data area itself (shell::start_up(dd)) to drive single operations.
struct ShellTest : ::testing::Test, DriftdetRig {
  explicit ShellTest(pc::PcSettings settings = {})
      : DriftdetRig(std::move(settings), DataArea::NotStarted) {}
};

}  // namespace test
