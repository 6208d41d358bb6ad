// DRIFTDET on a virtual PC in a temporary directory, driven by a key script.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "pc/key_script.h"
#include "pc/pc.h"
#include "shell/driftdet.h"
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
  std::unique_ptr<shell::Driftdet> dd = std::make_unique<shell::Driftdet>(pc);

 private:
  pc::PcSettings with_directory(pc::PcSettings settings) const {
    if (settings.current_directory.empty()) settings.current_directory = dir.str();
    return settings;
  }
};

}  // namespace test
