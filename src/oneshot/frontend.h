// The front end of a one-shot run: no terminal. The keys the program's screens wait for come
// from a script that the command builds, the screen's changes move the progress line on, and
// the message a screen shows when the program waits for a key is kept for the error stream.
#pragma once

#include <string>

#include "oneshot/progress.h"
#include "pc/key_script.h"

namespace oneshot {

class ScriptFrontend : public pc::KeyScript {
 public:
  explicit ScriptFrontend(Progress* progress = nullptr) : progress_(progress) {}

  pc::Key wait_key(const pc::Video& video) override;
  void screen_changed(const pc::Video& /*video*/) override {
    if (progress_ != nullptr) progress_->tick();
  }
  // Without a progress line to show, the screen's changes are nobody's business.
  bool watches_screen() const override { return progress_ != nullptr && progress_->live(); }

  // The lowest written row of the screen at the last wait for a key, without its key prompt.
  const std::string& last_message() const { return last_message_; }

 private:
  Progress* progress_;
  std::string last_message_;
};

}  // namespace oneshot
