#include "commands/item_text.h"

namespace commands {
namespace {

// The value's last two decimal digits.
void put_two_digits(char* at, int value) {
  at[0] = static_cast<char>('0' + value / 10 % 10);
  at[1] = static_cast<char>('0' + value % 10);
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

// Each is made in place and appended at once: every item of a run has one or two of each.
void append_date(std::string& out, const ListedDate& date) {
  char text[] = "YYYY-MM-DD";
  put_two_digits(text, date.year / 100);
  put_two_digits(text + 2, date.year);
  put_two_digits(text + 5, date.month);
  put_two_digits(text + 8, date.day);
  out.append(text, sizeof text - 1);
}

void append_time(std::string& out, const ListedTime& time) {
  char text[] = "HH:MM";
  put_two_digits(text, time.hour);
  put_two_digits(text + 3, time.minute);
  out.append(text, sizeof text - 1);
}

}  // namespace commands
