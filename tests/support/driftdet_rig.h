// A DRIFTDET data area on a virtual PC in a temporary directory, started up (blocks taken),
// with keys from a script: for tests that run the program's operations and commands.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "data_area/driftdet.h"
#include "data_area/return_to_menu.h"
#include "pc/key_script.h"
#include "pc/pc.h"
#include "shell/program.h"
#include "support/temp_dir.h"

namespace test {

struct DriftdetRig {
  // The PC has these settings, but its current directory is the rig's own.
  explicit DriftdetRig(pc::PcSettings settings = {}) : pc{script, in_dir(std::move(settings))} {
    shell::start_up(dd);
  }

  TempDir dir;
  pc::KeyScript script;
  pc::Pc pc;
  std::unique_ptr<data_area::Driftdet> data = shell::make_data_area(pc);
  data_area::Driftdet& dd = *data;

  // Runs an operation; true when it left through return_to_menu.
  bool left_to_menu(const std::function<void(data_area::Driftdet&)>& operation) {
    try {
      operation(dd);
    } catch (const data_area::ReturnToMenu&) {
      return true;
    }
    return false;
  }

  pc::PcSettings in_dir(pc::PcSettings settings) const {
    settings.current_directory = dir.str();
    return settings;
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
};

}  // namespace test
