// --format list: one line per reported item for people, in fixed columns, the path last.
#pragma once

#include <string>

#include "commands/file_line_fields.h"
#include "compare/reported_item.h"

namespace commands {

// Listing text in UTF-8 for a terminal or a mail: a control character, or a raw byte of a name
// that was not UTF-8, is written as `?`, as ls does, so that no line carries a terminal's
// control sequence or is no UTF-8.
void append_list_text(std::string& out, Text listing_text);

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
