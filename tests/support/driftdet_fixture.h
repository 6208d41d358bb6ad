// DRIFTDET on a virtual PC in a temporary directory, driven by a key script. Header only:
// a suite that uses it links `shell`.
//
//   using MyTest = test::ShellTest;
//   TEST_F(MyTest, WholeProgram) {
//     dir.write("DD1.REF", "...");     // files of the current directory
//     script.type("v").check([](const pc::Video& video) { ... }).type("X");
//     EXPECT_EQ(run(), 0);             // the program with a data area of its own
//   }
//   TEST_F(MyTest, OneOperation) {
//     shell::start_up(*dd);            // blocks, CurrentDirText, SavedVideoMode
//     script.key(pc::keys::Esc);
//     EXPECT_THROW(some_command(*dd), data_area::ReturnToMenu);
//   }
// Use one or the other in a test: both take their memory blocks from the same PC.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"
#include "pc/key_script.h"
#include "pc/pc.h"
#include "shell/program.h"
#include "support/temp_dir.h"

namespace test {

struct ShellTest : ::testing::Test {
  explicit ShellTest(pc::PcSettings settings = {}) : pc{script, with_directory(settings)} {}

  // The whole program, as the terminal runs it; returns the exit code.
  int run() { return shell::run_driftdet(pc); }

  TempDir dir;
  pc::KeyScript script;
  pc::Pc pc;
  // A data area for driving single operations.
  std::unique_ptr<data_area::Driftdet> dd = shell::make_data_area(pc);

 private:
  pc::PcSettings with_directory(pc::PcSettings settings) const {
    if (settings.current_directory.empty()) settings.current_directory = dir.str();
    return settings;
  }
};

}  // namespace test
