#include "scan_walk/file_lines.h"

#include <sys/stat.h>

#include "cp437/listing_fields.h"
#include "scan_listing/listing_lines.h"

namespace scan_walk {
namespace {

// A line's room, but for the long name after the time: key, size, date, time, the blank before
// the name and CR LF; a digest and the attributes take more.
constexpr std::size_t LineRoom = 46;
constexpr std::size_t DigestRoom = 17;
constexpr std::size_t AttributesRoom = 24;
// Stands where a file line's digest goes until the digest is made.
constexpr std::string_view PendingDigest = "................";
static_assert(PendingDigest.size() == cp437::DigestDigits);

}  // namespace

std::size_t FileLineMaker::room(const scan_names::Entry& e) const {
  return LineRoom + (settings_.digest ? DigestRoom : 0) +
         (settings_.attributes ? AttributesRoom : 0) + (e.show_long_name ? e.name.size() : 0);
}

bool FileLineMaker::append(std::string& out, const scan_names::Entry& e,
                           const scan_names::EntryDetails* details) {
  const std::string_view long_name = e.show_long_name ? e.name : std::string_view{};
  const scan_listing::DosStamp& stamp = times_.stamp(e.mtime);
  attributes_.clear();
  if (settings_.attributes) {
    scan_listing::append_attributes(attributes_, details->mode, details->uid, details->gid,
                                    owners_);
  }
  if (!settings_.digest) {
    scan_listing::append_file_line(out, e.key, e.size, stamp, long_name, attributes_);
    return false;
  }
  // A FIFO, socket or device has no content to digest.
  const bool has_content = e.kind == scan_names::EntryKind::File;
  scan_listing::append_digested_file_line(
      out, e.key, e.size, stamp, has_content ? PendingDigest : "-", long_name, attributes_);
  return has_content;
}

scan_digest::ListedFile FileLineMaker::listed(const scan_names::Entry& e,
                                              const scan_names::EntryDetails& details) {
  return {.device = details.device,
          .inode = details.inode,
          .size = e.size,
          .mtime = {static_cast<time_t>(e.mtime), details.mtime_nsec},
          .symbolic_link = S_ISLNK(details.mode)};
}

}  // namespace scan_walk
