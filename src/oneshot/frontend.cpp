/*
 * Keeps the message on the screen each time the program waits for a key, then lets the key script
 * answer.
 */
#include "oneshot/frontend.h"

#include <string_view>

#include "pc/video.h"

namespace oneshot {
namespace {

constexpr std::string_view KeyPrompt = "PRESS A KEY";

std::string row_text(const pc::Video& video, int row) {
  const auto screen = video.displayed();
  std::string text;
  for (int column = 0; column < pc::ScreenColumns; ++column) {
    text += static_cast<char>(screen[pc::cell_offset(row, column)]);
  }
  return text;
}

void trim(std::string& text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == 0)) text.pop_back();
  // The length is given because a plain literal would end at its zero byte.
  const auto first = text.find_first_not_of(std::string_view(" \0", 2));
  text.erase(0, first == std::string::npos ? text.size() : first);
}

}  // namespace

pc::Key ScriptFrontend::wait_key(const pc::Video& video) {
  // Searched from the bottom up; "DISK FULL  PRESS A KEY" is kept as "DISK FULL", and a row with
  // the prompt alone leaves an empty message.
  for (int row = pc::ScreenRows - 1; row >= 0; --row) {
    std::string text = row_text(video, row);
    trim(text);
    if (text.empty()) continue;
    if (text.ends_with(KeyPrompt)) text.erase(text.size() - KeyPrompt.size());
    trim(text);
    last_message_ = text;
    break;
  }
  return KeyScript::wait_key(video);
}

}  // namespace oneshot
