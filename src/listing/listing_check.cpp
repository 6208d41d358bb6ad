/*
 * Judges from the start of a file whether it is a listing, by looking for one location heading
 * among its LF-ended lines. check_listing gathers the bytes from a descriptor and hands them to
 * check_listing_start, which does the judging.
 */
#include "listing/listing_check.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "bytes/line_ends.h"

namespace listing {
namespace {

constexpr std::string_view HeadingStart = "Directory of ";
using bytes::Lf;

bool is_drive_letter(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool is_location_heading(std::span<const std::uint8_t> line) {
  const std::size_t length = HeadingStart.size();
  // The 13 bytes of HeadingStart and the three checked below make 16, so no index runs past a
  // shorter line.
  if (line.size() < length + 3) return false;
  if (!std::equal(HeadingStart.begin(), HeadingStart.end(), line.begin())) return false;
  return is_drive_letter(line[length]) && line[length + 1] == ':' && line[length + 2] == '\\';
}

ListingVerdict check_listing_start(std::span<const std::uint8_t> start) {
  if (start.empty()) return ListingVerdict::Empty;
  start = start.first(std::min(start.size(), ListingCheckBytes));
  auto line = start.begin();
  // A last stretch without LF is not looked at, so a heading cut off by the limit does not count.
  // A CR before the LF stays in the line, which does no harm as only its beginning is compared.
  for (auto end = std::find(line, start.end(), Lf); end != start.end();
       line = end + 1, end = std::find(line, start.end(), Lf)) {
    if (is_location_heading(std::span(line, end))) return ListingVerdict::Listing;
  }
  return ListingVerdict::NoLocationHeading;
}

ListingCheck check_listing(int fd) {
  std::vector<std::uint8_t> start(ListingCheckBytes);
  std::size_t got = 0;
  while (got < start.size()) {
    // One read may give fewer bytes than asked for, so reading goes on at offset `got` until the
    // buffer is full or the file ends.
    const ssize_t n = ::pread(fd, start.data() + got, start.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {ListingVerdict::Unreadable, errno};
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return {check_listing_start(std::span(start).first(got)), 0};
}

std::string_view describe(ListingVerdict verdict) {
  switch (verdict) {
    case ListingVerdict::Listing:
      return "a listing";
    case ListingVerdict::Empty:
      return "empty";
    case ListingVerdict::NoLocationHeading:
      return "no \"Directory of X:\\\" line in its first 64 KiB";
    case ListingVerdict::Unreadable:
      return "its start cannot be read";
  }
  return "";
}

}  // namespace listing
