/*
 * Lays out reported items as lines of fixed columns. The columns before the path are plain ASCII,
 * so their length in bytes is their width on the screen. The path is first put together as listing
 * text in path_ and converted to UTF-8 as the last step, which keeps control characters out of the
 * line.
 */
#include "commands/list_lines.h"

#include <string_view>

#include "bytes/grouped_number.h"
#include "commands/host_path.h"
#include "commands/item_text.h"
#include "cp437/cp437.h"
#include "cp437/listing_text.h"

namespace commands {
namespace {

constexpr std::size_t ChangeWidth = 7;
constexpr std::size_t StampWidth = 16;
constexpr std::size_t DateWidth = 10;
constexpr std::size_t TimeWidth = 5;
constexpr std::size_t NumberWidth = 15;
constexpr std::string_view Gap = "  ";
constexpr char32_t Replacement = 0xFFFD;

void append_padded(std::string& out, std::string_view text, std::size_t width, bool right) {
  // Text wider than its column is not cut; it pushes the rest of the line to the right.
  const std::size_t pad = text.size() < width ? width - text.size() : 0;
  if (right) out.append(pad, ' ');
  out += text;
  if (!right) out.append(pad, ' ');
}

// Blanks stand in for a missing date or time, so the stamp takes 10 + 1 + 5 = 16 columns either
// way.
void append_stamp(std::string& out, const FileLineFields& fields) {
  if (const auto& date = fields.date) {
    append_date(out, *date);
  } else {
    out.append(DateWidth, ' ');
  }
  out.push_back(' ');
  if (const auto& time = fields.time) {
    append_time(out, *time);
  } else {
    out.append(TimeWidth, ' ');
  }
}

void append_difference(std::string& out, std::int64_t difference) {
  if (difference == 0) {
    append_padded(out, "0", NumberWidth, true);
    return;
  }
  // Negated as unsigned, since the lowest std::int64_t has no positive counterpart. For -5 the
  // cast gives 2^64 - 5, and 0 minus that wraps round to 5.
  const std::uint64_t magnitude = difference < 0 ? 0 - static_cast<std::uint64_t>(difference)
                                                 : static_cast<std::uint64_t>(difference);
  std::string text(1, difference < 0 ? '-' : '+');
  text += bytes::grouped_number(magnitude).view();
  append_padded(out, text, NumberWidth, true);
}

}  // namespace

std::string text_for_people(std::string_view listing_text) {
  std::string out;
  append_list_text(
      out, {reinterpret_cast<const std::uint8_t*>(listing_text.data()), listing_text.size()});
  return out;
}

void append_list_text(std::string& out, Text text) {
  while (!text.empty()) {
    const std::uint8_t byte = text[0];
    // Printable ASCII is copied without decoding; a brace is left to the decoder, as it may begin
    // a {U+XXXX}.
    if (byte >= 0x20 && byte < 0x7F && byte != '{') {
      out.push_back(static_cast<char>(byte));
      text = text.subspan(1);
      continue;
    }
    const cp437::ListingChar c = cp437::next_listing_char(text);
    text = text.subspan(c.length);
    if (c.raw_byte) {
      cp437::append_utf8(out, Replacement);
    } else if (is_control(c.code_point)) {
      out.push_back('?');
    } else {
      cp437::append_utf8(out, c.code_point);
    }
  }
}

void ListLines::append(std::string& out, const compare::ReportedItem& item) {
  append_padded(out, change_word(item.change), ChangeWidth, false);
  out += Gap;
  path_.clear();
  if (item.type == compare::ItemType::Location) {
    // The 16 + 2 + 15 + 2 + 15 = 50 blanks match what the other branch writes before the path, so
    // paths of both kinds line up.
    out.append(StampWidth + Gap.size() + NumberWidth + Gap.size() + NumberWidth, ' ');
    append_location_path(path_, item.location, PathEnd::Separator);
  } else {
    const Text line = item.change == compare::Change::Missing ? item.older : item.newer;
    const FileLineFields fields = parse_file_line(line);
    append_stamp(out, fields);
    out += Gap;
    append_padded(out, bytes::grouped_number(fields.size).view(), NumberWidth, true);
    out += Gap;
    if (item.change == compare::Change::Changed) {
      append_difference(out, item.size_difference);
    } else {
      out.append(NumberWidth, ' ');
    }
    append_file_path(path_, item.location, fields);
  }
  out += Gap;
  append_list_text(out, as_text(path_));
  out.push_back('\n');
}

}  // namespace commands
