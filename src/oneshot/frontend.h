// The front end of a one-shot run: no terminal. The keys the program's screens wait for come
// from a script that the command builds, and the screen's changes move the progress line on.
#pragma once

#include "oneshot/progress.h"
#include "pc/key_script.h"

namespace oneshot {

class ScriptFrontend : public pc::KeyScript {
 public:
  explicit ScriptFrontend(Progress* progress = nullptr) : progress_(progress) {}
  void screen_changed(const pc::Video& /*video*/) override {
    if (progress_ != nullptr) progress_->tick();
  }

 private:
  Progress* progress_;
};

}  // namespace oneshot
