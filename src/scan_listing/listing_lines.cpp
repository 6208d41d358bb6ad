/*
 * Formats each kind of listing line by appending it to a shared output buffer. The buffer may
 * already hold earlier lines, so functions that must pad or cut remember where their own line
 * starts and measure from there. File lines share one fixed start of key, size and stamp; the
 * optional digest, attributes and long name follow in that order, which is the order the reader of
 * a previous snapshot takes them off again. The long name comes last because it is the part that
 * gives way when a line grows too long.
 */
#include "scan_listing/listing_lines.h"

#include <algorithm>
#include <array>

#include "bytes/grouped_number.h"
#include "bytes/line_ends.h"
#include "cp437/listing_fields.h"
#include "scan_names/cp437.h"

namespace scan_listing {
namespace {

using bytes::CrLf;
constexpr std::size_t SizeWidth = 13;  // columns 13..25
constexpr std::size_t TimeEnd = 43;    // one past column 42

void append_padded_left(std::string& out, std::string_view text, std::size_t width) {
  // Wider text is appended whole, never cut, so it pushes the rest of the line to the right.
  if (text.size() < width) out.append(width - text.size(), ' ');
  out.append(text);
}

void append_stamp(std::string& out, const DosStamp& stamp) {
  out.append(stamp.date.data(), stamp.date.size());
  out.append(stamp.time.data(), stamp.time.size());
}

void append_long_name(std::string& out, std::size_t line_start, std::string_view long_name,
                      std::size_t max_length = MaxLineLength) {
  if (long_name.empty()) return;
  out.push_back(' ');
  scan_names::append_listed_name(out, long_name);
  // The limit leaves out the CR LF, so the cut has to come before the line end is appended.
  scan_names::cut_line(out, line_start, max_length);
}

void append_field(std::string& out, std::string_view field) {
  if (field.empty()) return;
  out.push_back(' ');
  out.append(field);
}

void append_file_start(std::string& out, const scan_names::ShortKey& key, std::uint64_t size,
                       const DosStamp& stamp) {
  out.append(key.data(), key.size());
  append_padded_left(out, size_field(size), SizeWidth);
  out.push_back(' ');
  append_stamp(out, stamp);
  // The key's 13 columns, 13 of size, a blank and a stamp of 8 + 8 characters make 43.
  static_assert(scan_names::KeyWidth + SizeWidth + 1 + 16 == TimeEnd);
}

// A count and byte total as DIR writes them; the line keeps a leading blank whatever the
// numbers, since DRIFTDET skips it by that blank.
void append_count_line(std::string& out, std::uint64_t files, std::uint64_t bytes) {
  const std::string count(bytes::grouped_number(files).view());
  out.push_back(' ');
  append_padded_left(out, count, 8);
  out.append(" file(s) ");
  append_padded_left(out, bytes::grouped_number(bytes).view(), 14);
  out.append(" bytes");
  out.append(CrLf);
}

}  // namespace

std::string size_field(std::uint64_t size, bool* fits) {
  if (fits) *fits = true;
  std::string grouped(bytes::grouped_number(size).view());
  if (grouped.size() <= SizeWidth) return grouped;
  // 9999999999999 fills the 13 columns exactly; one more would need 14 digits, so it is written as
  // 9999999999999 and `fits` becomes false.
  if (size > LargestListedSize) {
    if (fits) *fits = false;
    size = LargestListedSize;
  }
  return std::to_string(size);
}

void append_volume_lines(std::string& out, std::uint32_t serial) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  out.append(" Volume in drive C has no label");
  out.append(CrLf);
  out.append(" Volume Serial Number is ");
  // Highest digit first, with the hyphen after the fourth: 0x1234ABCD gives 1234-ABCD.
  for (int shift = 28; shift >= 0; shift -= 4) {
    out.push_back(Hex[(serial >> shift) & 0xF]);
    if (shift == 16) out.push_back('-');
  }
  out.append(CrLf);
}

void append_blank_line(std::string& out) {
  out.append(CrLf);
}

void append_heading(std::string& out, std::string_view location) {
  out.append(HeadingPrefix);
  // The prefix takes 13 of the 298 columns, which leaves 285; a longer location is cut here
  // without notice.
  out.append(location.substr(0, MaxLocationLength));
  out.append(CrLf);
}

void append_dot_line(std::string& out, std::string_view dots, const DosStamp& stamp) {
  const std::size_t start = out.size();
  out.append(dots);
  // Puts <DIR> at column 15 and the stamp at column 27: for ".", 1 + 14 + 5 + 7. The subtraction
  // is unsigned, so `dots` must not exceed 15 characters.
  out.append(15 - dots.size(), ' ');
  out.append("<DIR>");
  out.append(27 - (out.size() - start), ' ');
  append_stamp(out, stamp);
  out.append(CrLf);
}

void append_directory_line(std::string& out, const scan_names::ShortKey& key, const DosStamp& stamp,
                           std::string_view long_name) {
  const std::size_t start = out.size();
  out.append(key.data(), key.size());
  // These 14 characters after the 13 of the key put the date at column 27. The '<' falls in column
  // 15, inside the range that marks a line as no file.
  out.append("  <DIR>       ");
  append_stamp(out, stamp);
  append_long_name(out, start, long_name);
  out.append(CrLf);
}

void append_file_line(std::string& out, const scan_names::ShortKey& key, std::uint64_t size,
                      const DosStamp& stamp, std::string_view long_name,
                      std::string_view attributes) {
  const std::size_t start = out.size();
  append_file_start(out, key, size, stamp);
  append_field(out, attributes);
  append_long_name(out, start, long_name);
  out.append(CrLf);
}

void append_digested_file_line(std::string& out, const scan_names::ShortKey& key,
                               std::uint64_t size, const DosStamp& stamp, std::string_view digest,
                               std::string_view long_name, std::string_view attributes) {
  const std::size_t start = out.size();
  append_file_start(out, key, size, stamp);
  static_assert(TimeEnd + 1 == DigestColumn);
  out.push_back(' ');
  out.append(digest.substr(0, cp437::DigestDigits));
  append_field(out, attributes);
  // A "-" is 15 characters shorter than a digest, so the limit drops from 298 to 283. Without
  // attributes the name has 237 columns either way: 298 - 61 after a digest, 283 - 46 after "-".
  // The min keeps the unsigned subtraction from wrapping when `digest` is longer than a full one.
  append_long_name(
      out, start, long_name,
      MaxLineLength - (cp437::DigestDigits - std::min(digest.size(), cp437::DigestDigits)));
  out.append(CrLf);
}

void append_totals_line(std::string& out, std::uint64_t files, std::uint64_t bytes) {
  append_count_line(out, files, bytes);
}

void append_total_heading(std::string& out) {
  out.append("Total files listed:");
  out.append(CrLf);
}

void append_free_line(std::string& out, std::uint64_t bytes_free) {
  out.push_back(' ');
  // With the leading blank the number ends in column 31, in line with the byte total of a count
  // line: 1 + 8 + 9 + 14 = 32.
  append_padded_left(out, bytes::grouped_number(bytes_free).view(), 31);
  out.append(" bytes free");
  out.append(CrLf);
}

}  // namespace scan_listing
