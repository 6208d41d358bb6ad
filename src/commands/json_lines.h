// --format json: one JSON object per reported item, one item a line (JSON Lines), in UTF-8.
#pragma once

#include <string>

#include "commands/file_line_fields.h"
#include "compare/reported_item.h"

namespace commands {

// Listing text as a JSON string, quotes included. Control characters (below 20h, 7Fh and
// 80h-9Fh) are escaped as \u00XX; the raw byte xx of a name that was not UTF-8 as \udcXX,
// the escape of the host's own way of carrying such bytes (Python's surrogateescape gives the
// byte back; jq reads it as U+FFFD), so that every line stays UTF-8 and readable.
void append_json_text(std::string& out, Text listing_text);

class JsonLines {
 public:
  // The item's object and its LF.
  void append(std::string& out, const compare::ReportedItem& item);

 private:
  // What the items of one location share, made once for the location: its JSON string, that of
  // its host path, and the opening of its files' paths (the quote, the path and the separator
  // that joins a name).
  void take_location(Text location);

  std::string location_;
  std::string location_json_;
  std::string path_json_;
  std::string files_json_;
  std::string scratch_;  // listing text, kept to spare an allocation an item
};

}  // namespace commands
