// A front end without a terminal, for tests and benchmarks: keys come from a script, the bell
// is counted.
//
// Checks can stand between the keys; each runs when the program waits for the key after it,
// so it sees the screen exactly as the program left it. A script that runs dry while the
// program waits for a key throws KeyScriptExhausted instead of hanging.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "pc/frontend.h"
#include "pc/keyboard.h"

namespace pc {

struct KeyScriptExhausted : std::runtime_error {
  explicit KeyScriptExhausted(const std::string& screen)
      : std::runtime_error("the key script ran dry while the program waited for a key; screen:\n" +
                           screen) {}
};

class KeyScript : public Frontend {
 public:
  using Check = std::function<void(const Video&)>;

  KeyScript& key(Key key);
  KeyScript& keys(std::initializer_list<Key> keys);
  // Each character as the key that types it.
  KeyScript& type(std::string_view text);
  // A check run when the program next waits for a key (before that key is taken).
  KeyScript& check(Check check);
  KeyScript& repeat(Key key, int times);

  Key wait_key(const Video& video) override;
  void bell(const Video& video) override;

  int bells() const { return bells_; }
  int keys_taken() const { return keys_taken_; }
  bool empty() const { return steps_.empty(); }

 private:
  std::deque<std::variant<Key, Check>> steps_;
  int bells_ = 0;
  int keys_taken_ = 0;
};

// The text of the displayed screen, one line per row, for messages.
std::string screen_dump(const Video& video);

}  // namespace pc
