// edit_path_line: the one-line editor of the report path.
#pragma once

#include <cstdint>

namespace data_area {
struct Driftdet;
}

namespace report {

enum class PathEdit : std::uint8_t {
  Aborted,  // Esc, or Enter before anything was typed
  Entered,  // the path stands in NameScratch, zero-terminated
};

// Reads keys until Enter or Esc; typed characters are echoed by read_key. Backspace takes
// back the last character; keys that type nothing are ignored; a character beyond the
// 119th is refused (read_key does not echo it).
PathEdit edit_path_line(data_area::Driftdet& dd);

}  // namespace report
