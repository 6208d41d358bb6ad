// The fields of a file line, for the outputs that name the real file: the 8.3 name, the size,
// the date and time, and what scantree writes after the time (digest, attributes, long name).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace commands {

using Text = std::span<const std::uint8_t>;

struct ListedDate {
  int year = 0;  // four digits: two-digit years 80-99 are 19xx, 00-79 20xx
  int month = 0;
  int day = 0;
};

struct ListedTime {
  int hour = 0;  // 0-23
  int minute = 0;
};

// MODE,OWNER,GROUP: MODE the ten characters ls -l shows.
struct ListedAttributes {
  Text mode;
  Text owner;
  Text group;
};

struct FileLineFields {
  Text name;       // columns 0-7, without the blanks that pad it
  Text extension;  // columns 9-11 likewise; empty for a name without one
  std::uint64_t size = 0;
  std::optional<ListedDate> date;  // none where the line holds no date of the listing's form
  std::optional<ListedTime> time;
  Text digest;  // empty where the line carries none
  std::optional<ListedAttributes> attributes;
  std::optional<Text> long_name;
};

// The fields of a file line (without its end byte), in reference form or as listed. After the
// time come, each optional and in this order, the digest (16 lower-case hex digits; scantree's
// "-" for a file it could not read is a digest field without a digest), the attributes, then
// the long name: the rest of the line. A token is the field whose form it has.
FileLineFields parse_file_line(Text line);

}  // namespace commands
