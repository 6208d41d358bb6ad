// --format list: one line per reported item for people, in fixed columns, the path last.
#pragma once

#include <string>
#include <string_view>

#include "commands/file_line_fields.h"
#include "compare/reported_item.h"

namespace commands {

// Listing text (code page 437 and `{U+XXXX}`) in UTF-8 for people on a terminal or in a mail:
// a control character (a byte below 20h or 7Fh, or a `{U+XXXX}` that names one, C1 included)
// is written as '?', as scantree writes one, and a byte of a name that was not UTF-8 as U+FFFD,
// so that no path moves the cursor, sets the terminal or breaks a line.
void append_list_text(std::string& out, Text listing_text);
// The same as a string: also for the locations that error lines name.
std::string text_for_people(std::string_view listing_text);

class ListLines {
 public:
  // The change word in 7 columns, the date and time (16), the size (15), the signed size
  // difference of a changed file (15), two blanks between each, then the path; a location's
  // path ends in its separator and leaves the other columns blank. The line ends in LF.
  void append(std::string& out, const compare::ReportedItem& item);

 private:
  std::string path_;
};

}  // namespace commands
