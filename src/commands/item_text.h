// Pieces of text that the output formats share: the change word, dates and times as ISO 8601
// writes them.
#pragma once

#include <string>

#include "commands/file_line_fields.h"
#include "compare/reported_item.h"

namespace commands {

// "new", "missing", "changed".
const char* change_word(compare::Change change);

// YYYY-MM-DD.
void append_date(std::string& out, const ListedDate& date);
// HH:MM, in 24-hour time.
void append_time(std::string& out, const ListedTime& time);

// Whether an output writes the character otherwise than as itself: below 20h, 7Fh, 80h-9Fh.
inline bool is_control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

inline Text as_text(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace commands
