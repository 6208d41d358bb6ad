// The front end of a command run from the command line: no terminal and no keys. The program
// waits for a key only where it shows an error, so a wait ends the run there; the screen's
// changes move the progress line on.
#pragma once

#include "commands/progress.h"
#include "pc/frontend.h"

namespace commands {

// Thrown where the program would wait for a key.
struct Stopped {};

class NoKeys : public pc::Frontend {
 public:
  explicit NoKeys(Progress* progress = nullptr) : progress_(progress) {}

  [[noreturn]] pc::Key wait_key(const pc::Video& /*video*/) override { throw Stopped{}; }
  void bell(const pc::Video& /*video*/) override {}
  void screen_changed(const pc::Video& /*video*/) override {
    if (progress_ != nullptr) progress_->tick();
  }
  // Without a progress line to show, the screen's changes are nobody's business.
  bool watches_screen() const override { return progress_ != nullptr && progress_->live(); }

 private:
  Progress* progress_;
};

}  // namespace commands
