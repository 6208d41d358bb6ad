#include "commands/file_line_fields.h"

#include <algorithm>
#include <string_view>

#include "compare/size_text.h"
#include "cp437/listing_fields.h"

namespace commands {
namespace {

constexpr std::uint8_t Blank = ' ';
constexpr std::size_t NameColumn = 0;
constexpr std::size_t NameBytes = 8;
constexpr std::size_t ExtensionColumn = 9;
constexpr std::size_t ExtensionBytes = 3;
constexpr std::size_t SizeColumn = 12;
// The blank between the size and the date: in reference form the date follows it at once, in
// a listing after further blanks.
constexpr std::size_t DateSearchColumn = 26;

Text without_padding(Text line, std::size_t column, std::size_t bytes) {
  if (line.size() <= column) return {};
  Text field = line.subspan(column, std::min(bytes, line.size() - column));
  while (!field.empty() && field.back() == Blank) field = field.first(field.size() - 1);
  return field;
}

bool is_digit(std::uint8_t byte) {
  return byte >= '0' && byte <= '9';
}

// The decimal number of the digits [from, to) of `token`, or -1.
int number(Text token, std::size_t from, std::size_t to) {
  if (to > token.size() || from >= to) return -1;
  int value = 0;
  for (std::size_t at = from; at < to; ++at) {
    if (!is_digit(token[at])) return -1;
    value = value * 10 + (token[at] - '0');
  }
  return value;
}

// MM-DD-YY, or MM-DD-YYYY.
std::optional<ListedDate> date_of(Text token) {
  if ((token.size() != 8 && token.size() != 10) || token[2] != '-' || token[5] != '-') {
    return std::nullopt;
  }
  const int month = number(token, 0, 2);
  const int day = number(token, 3, 5);
  int year = number(token, 6, token.size());
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0) return std::nullopt;
  if (token.size() == 8) year += year >= 80 ? 1900 : 2000;
  return ListedDate{year, month, day};
}

// h:mma or hh:mmp as DIR writes it; a time without a or p is taken as a 24-hour one.
std::optional<ListedTime> time_of(Text token) {
  if (token.empty()) return std::nullopt;
  const std::uint8_t last = token.back();
  const bool half_day = last == 'a' || last == 'p';
  const Text clock = half_day ? token.first(token.size() - 1) : token;
  const std::size_t colon = clock.size() >= 3 ? clock.size() - 3 : 0;
  if (clock.size() < 4 || clock.size() > 5 || clock[colon] != ':') return std::nullopt;
  int hour = number(clock, 0, colon);
  const int minute = number(clock, colon + 1, clock.size());
  if (hour < 0 || minute < 0 || minute > 59) return std::nullopt;
  if (half_day) {
    if (hour < 1 || hour > 12) return std::nullopt;
    hour = hour % 12 + (last == 'p' ? 12 : 0);
  } else if (hour > 23) {
    return std::nullopt;
  }
  return ListedTime{hour, minute};
}

std::string_view as_chars(Text token) {
  return {reinterpret_cast<const char*>(token.data()), token.size()};
}

bool is_digest(Text token) {
  return cp437::is_digest_field(as_chars(token));
}

std::optional<ListedAttributes> attributes_of(Text token) {
  if (!cp437::is_attributes_field(as_chars(token))) return std::nullopt;
  const Text rest = token.subspan(cp437::ModeBytes + 1);
  const auto owner_bytes =
      static_cast<std::size_t>(std::find(rest.begin(), rest.end(), ',') - rest.begin());
  return ListedAttributes{token.first(cp437::ModeBytes), rest.first(owner_bytes),
                          rest.subspan(owner_bytes + 1)};
}

// Reads the line token by token.
struct Cursor {
  Text line;
  std::size_t at = 0;

  void skip_blanks() {
    while (at < line.size() && line[at] == Blank) ++at;
  }
  // The token at `at`, up to the next blank or the end; `at` is not moved.
  Text token() const {
    std::size_t end = at;
    while (end < line.size() && line[end] != Blank) ++end;
    return line.subspan(at, end - at);
  }
  // Past a token and the one blank that separates it from the next field.
  void pass(Text token) {
    at += token.size();
    if (at < line.size()) ++at;
  }
};

}  // namespace

FileLineFields parse_file_line(Text line) {
  FileLineFields fields;
  fields.name = without_padding(line, NameColumn, NameBytes);
  fields.extension = without_padding(line, ExtensionColumn, ExtensionBytes);
  if (line.size() > SizeColumn) fields.size = compare::parse_size(line.subspan(SizeColumn));
  if (line.size() <= DateSearchColumn) return fields;

  Cursor cursor{line, DateSearchColumn};
  cursor.skip_blanks();
  const Text date = cursor.token();
  fields.date = date_of(date);
  cursor.at += date.size();
  cursor.skip_blanks();
  const Text time = cursor.token();
  fields.time = time_of(time);
  cursor.pass(time);

  Text token = cursor.token();
  if (is_digest(token) || (token.size() == 1 && token[0] == '-')) {
    if (token.size() == cp437::DigestDigits) fields.digest = token;
    cursor.pass(token);
    token = cursor.token();
  }
  if (const auto attributes = attributes_of(token)) {
    fields.attributes = attributes;
    cursor.pass(token);
  }
  if (cursor.at < line.size()) fields.long_name = line.subspan(cursor.at);
  return fields;
}

}  // namespace commands
