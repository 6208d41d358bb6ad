// What stands behind the virtual PC's screen, keyboard and bell: the terminal, a key script in
// tests, or no keys at all for a command run from the command line.
#pragma once

#include "pc/types.h"

namespace pc {

class Video;

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Waits for the next key. The screen is brought up to date before waiting.
  virtual Key wait_key(const Video& video) = 0;
  // Rings the bell.
  virtual void bell(const Video& video) = 0;
  // Screen memory or the cursor changed; a front end may redraw (it limits how often).
  virtual void screen_changed(const Video& /*video*/) {}
  // Whether screen_changed does anything: asked once, when the screen is made, so that a
  // front end that shows nothing costs the screen's writes nothing.
  virtual bool watches_screen() const { return true; }
};

}  // namespace pc
