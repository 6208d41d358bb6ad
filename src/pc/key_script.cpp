/*
 * Queues keys and checks in one deque and plays them back in order. The building methods append
 * and return the script for chaining; wait_key takes steps off the front, running checks until it
 * meets a key.
 */
#include "pc/key_script.h"

#include "pc/video.h"

namespace pc {

KeyScript& KeyScript::key(Key key) {
  steps_.emplace_back(key);
  return *this;
}

KeyScript& KeyScript::keys(std::initializer_list<Key> keys) {
  for (const Key& k : keys) steps_.emplace_back(k);
  return *this;
}

KeyScript& KeyScript::type(std::string_view text) {
  for (char c : text) steps_.emplace_back(keys::typed(c));
  return *this;
}

KeyScript& KeyScript::check(Check check) {
  steps_.emplace_back(std::move(check));
  return *this;
}

KeyScript& KeyScript::repeat(Key key, int times) {
  for (int i = 0; i < times; ++i) steps_.emplace_back(key);
  return *this;
}

Key KeyScript::wait_key(const Video& video) {
  while (!steps_.empty()) {
    // Taken off the queue before use, so a check can append steps without disturbing the one being
    // run.
    auto step = std::move(steps_.front());
    steps_.pop_front();
    if (auto* key = std::get_if<Key>(&step)) {
      ++keys_taken_;
      return *key;
    }
    std::get<Check>(step)(video);
  }
  // Checks placed after the last key have already run by now.
  throw KeyScriptExhausted(screen_dump(video));
}

void KeyScript::bell(const Video&) {
  ++bells_;
}

std::string screen_dump(const Video& video) {
  std::string text;
  const auto screen = video.displayed();
  for (int row = 0; row < ScreenRows; ++row) {
    for (int column = 0; column < ScreenColumns; ++column) {
      const std::uint8_t c = screen[cell_offset(row, column)];
      // Bytes outside printable ASCII become '.', one for one, so the columns stay aligned.
      text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '.';
    }
    text += '\n';
  }
  return text;
}

}  // namespace pc
