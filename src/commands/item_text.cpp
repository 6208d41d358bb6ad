#include "commands/item_text.h"

#include "bytes/two_digits.h"

namespace commands {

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

// Each is made in place and appended at once: every item of a run has one or two of each.
void append_date(std::string& out, const ListedDate& date) {
  char text[] = "YYYY-MM-DD";
  bytes::put_two_digits(text, date.year / 100);
  bytes::put_two_digits(text + 2, date.year);
  bytes::put_two_digits(text + 5, date.month);
  bytes::put_two_digits(text + 8, date.day);
  out.append(text, sizeof text - 1);
}

void append_time(std::string& out, const ListedTime& time) {
  char text[] = "HH:MM";
  bytes::put_two_digits(text, time.hour);
  bytes::put_two_digits(text + 3, time.minute);
  out.append(text, sizeof text - 1);
}

}  // namespace commands
