// The file lines of a directory made from its entries: by the thread that read the directory,
// or, for a large directory, a piece at a time a few pieces ahead of the listing's writer
// (line_pieces.h; the lines of a million files are never held at once). Each thread that makes
// lines keeps its own maker.
#pragma once

#include <string>

#include "scan_digest/file_digest.h"
#include "scan_listing/file_attributes.h"
#include "scan_listing/local_time.h"
#include "scan_names/entry.h"

namespace scan_walk {

struct FileLineSettings {
  bool digest = false;      // a place holder for the content digest, where the file has one
  bool attributes = false;  // MODE,OWNER,GROUP after the time (and the digest)
};

class FileLineMaker {
 public:
  explicit FileLineMaker(FileLineSettings settings) : settings_(settings) {}

  // Whether file lines need the entries' details.
  bool needs_details() const { return settings_.digest || settings_.attributes; }
  // About the room a file line takes, for reserving a block's text.
  std::size_t room(const scan_names::Entry& e) const;
  // Appends the line of the file `e` (with its details, where needs_details()) to `out`. True
  // where the line holds a place holder for the file's digest, DigestColumn after its start.
  bool append(std::string& out, const scan_names::Entry& e,
              const scan_names::EntryDetails* details);
  // The file as its digest must find it.
  static scan_digest::ListedFile listed(const scan_names::Entry& e,
                                        const scan_names::EntryDetails& details);

  scan_listing::LocalTimeCache& times() { return times_; }

 private:
  FileLineSettings settings_;
  scan_listing::LocalTimeCache times_;
  scan_listing::OwnerNames owners_;
  std::string attributes_;
};

}  // namespace scan_walk
