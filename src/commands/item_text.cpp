#include "commands/item_text.h"

namespace commands {
namespace {

// The value's last `digits` decimal digits, with leading zeros.
void append_digits(std::string& out, int value, int digits) {
  out.append(static_cast<std::size_t>(digits), '0');
  for (auto at = out.size(); digits > 0; --digits, value /= 10) {
    out[--at] = static_cast<char>('0' + value % 10);
  }
}

}  // namespace

const char* change_word(compare::Change change) {
  switch (change) {
    case compare::Change::New:
      return "new";
    case compare::Change::Missing:
      return "missing";
    case compare::Change::Changed:
      break;
  }
  return "changed";
}

void append_date(std::string& out, const ListedDate& date) {
  append_digits(out, date.year, 4);
  out.push_back('-');
  append_digits(out, date.month, 2);
  out.push_back('-');
  append_digits(out, date.day, 2);
}

void append_time(std::string& out, const ListedTime& time) {
  append_digits(out, time.hour, 2);
  out.push_back(':');
  append_digits(out, time.minute, 2);
}

}  // namespace commands
