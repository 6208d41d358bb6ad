// One directory of the tree as a thread of the pool reads it, ahead of the listing: where it
// is, and what the listing gets from it (its block of text, the messages about it, the files
// whose digests are still to be made and the sub-directories to go on with).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scan_digest/file_digest.h"
#include "scan_names/entry.h"
#include "scan_walk/open_directory.h"

namespace scan_walk {

// A directory whose sub-directories are still to be listed.
struct ParentDirectory {
  std::shared_ptr<const OpenDirectory> directory;  // none above the scanned directory
  std::string location;                            // its Location; empty above the root
  std::int64_t mtime = 0;                          // for the ".." lines of its sub-directories
};

// Where a directory to be listed is found.
struct DirectoryPlace {
  std::shared_ptr<const ParentDirectory> parent;
  std::shared_ptr<const OpenDirectory> opened;  // the scanned directory itself: already open
  std::string name;                             // its real name in the parent
  std::string written;                          // its name as its Location writes it
  std::int64_t mtime = 0;                       // as the parent's entry shows it
  std::uint64_t size_hint = 0;  // its size as its file system gives it, to reckon its memory
  bool too_long = false;  // its Location would be over the listing's limit: left out, not read

  std::string location() const {
    const std::string& above = parent->location;
    if (above.empty()) return written;
    return above + (above.ends_with('\\') ? "" : "\\") + written;
  }
  // Its real path, for messages.
  std::string host_path() const {
    return opened ? opened->host_path() : parent->directory->path_of(name);
  }
};

// A message for standard error, and what it counts as.
struct Notice {
  enum class Kind : std::uint8_t {
    Fault,     // a warning: something could not be read
    Vanished,  // a note: an entry was gone by the time it was looked at
    LeftOut,   // a note: a directory too deep for the listing's path limit
    Note,      // a note only
  };
  Kind kind = Kind::Note;
  std::string text;
};

// A file line of the block that holds a place holder for the file's content digest.
struct DigestLine {
  std::size_t start = 0;          // of the line in the block's text
  std::size_t end = 0;            // past its CR LF
  std::uint32_t name_offset = 0;  // of the file's real name in the block's names
  std::uint32_t name_length = 0;
  scan_digest::ListedFile listed;
};

// The files of a large directory, whose lines are made from them a piece at a time as the
// listing's writer takes them (line_pieces.h): the whole block of their lines would take more
// memory than the entries.
struct FileEntries {
  std::vector<char> names;  // what the entries' names are in
  std::vector<scan_names::Entry> entries;
  std::vector<scan_names::EntryDetails> details;  // by entry, where file lines need them
  std::vector<std::uint32_t> order;               // the files among the entries, in listing order

  std::size_t held_bytes() const {
    return names.capacity() + entries.capacity() * sizeof(scan_names::Entry) +
           details.capacity() * sizeof(scan_names::EntryDetails) +
           order.capacity() * sizeof(std::uint32_t);
  }
};

struct DirectoryBlock {
  // From the heading to the blank line after the totals; empty when nothing is listed (the
  // directory vanished, or is too deep). Where `files_ahead` is set, the text ends before the file
  // lines, and `tail` (the totals and the blank line) follows them.
  std::string text;
  std::unique_ptr<FileEntries> files_ahead;
  std::string tail;
  std::vector<Notice> notices;  // in the order they arose
  std::vector<DigestLine> digests;
  std::string names;                               // of the files in `digests`, back to back
  std::shared_ptr<const OpenDirectory> directory;  // kept open while digests are to be made
  std::vector<DirectoryPlace> subdirectories;      // to be listed next, in this order
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
  std::uint64_t excluded = 0;
  std::uint64_t snapshots = 0;

  std::string_view name_of(const DigestLine& line) const {
    return std::string_view(names).substr(line.name_offset, line.name_length);
  }
  // Roughly the memory the block holds.
  std::size_t held_bytes() const {
    return text.capacity() + names.capacity() + digests.capacity() * sizeof(DigestLine) +
           subdirectories.capacity() * sizeof(DirectoryPlace) +
           (files_ahead ? files_ahead->held_bytes() : 0) + tail.capacity();
  }
};

}  // namespace scan_walk
