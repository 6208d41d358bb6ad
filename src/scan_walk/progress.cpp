/*
 * Writes a status line that is redrawn in place on stderr, and builds the closing summary text.
 * Showing, clearing and stopping take one mutex, so their writes cannot interleave, and a flag
 * kept under it tells whether there is a line to erase. Once stopped, nothing more is drawn.
 */
#include "scan_walk/progress.h"

#include <unistd.h>

#include "bytes/grouped_number.h"
#include "pc/write_all.h"
#include "scan_listing/listing_lines.h"

namespace scan_walk {
namespace {

// Only exactly 1 takes the singular: 0 gives "0 files", 1 gives "1 file".
std::string counted(std::uint64_t n, const char* one, const char* many) {
  return std::string(bytes::grouped_number(n).view()) + " " + (n == 1 ? one : many);
}

void write_stderr(const std::string& text) {
  (void)pc::write_all(STDERR_FILENO, text);
}

}  // namespace

void Progress::show(const ScanCounts& counts) {
  shown_ = true;
  const std::lock_guard lock(mutex_);
  // Tested under the lock, so a call that waited while stop() ran cannot bring the line back.
  if (stopped_) return;
  on_screen_ = true;
  std::string line = "\rscantree: " + counted(counts.directories, "directory", "directories") +
                     ", " + counted(counts.files, "file", "files");
  if (hashing_) line += ", " + counted(counts.hashed, "byte", "bytes") + " hashed";
  // The line may be shorter than the last one; the escape erases what remains to its right.
  write_stderr(line + "\033[K");
}

void Progress::clear() {
  const std::lock_guard lock(mutex_);
  clear_locked();
}

void Progress::stop() {
  const std::lock_guard lock(mutex_);
  clear_locked();
  stopped_ = true;
}

// The caller holds mutex_, which is not recursive: stop() calls this, since clear() would lock it
// again.
void Progress::clear_locked() {
  if (!on_screen_) return;
  on_screen_ = false;
  write_stderr("\r\033[K");
}

std::string summary_line(const ScanCounts& counts, const std::string& listing,
                         const std::string& previous) {
  std::string note;
  if (counts.snapshots > 0) {
    note = "scantree: left out " + counted(counts.snapshots, "snapshot file", "snapshot files") +
           " of the listing's directory (listings, DD*.REF)\n";
  }
  if (!previous.empty()) note += "scantree: short names kept from " + previous + "\n";
  std::string line = "scantree: " + counted(counts.directories, "directory", "directories") + ", " +
                     counted(counts.files, "file", "files") + ", " +
                     counted(counts.bytes, "byte", "bytes") +
                     (listing == "-" ? " listed on standard output" : " listed in " + listing);
  // From here on a count is named only when it is not zero.
  if (counts.left_out > 0) {
    line +=
        "; " + counted(counts.left_out, "directory", "directories") + " left out (path too long)";
  }
  if (counts.vanished > 0) {
    line += "; " + counted(counts.vanished, "entry", "entries") + " vanished while scanned";
  }
  if (counts.excluded > 0)
    line +=
        "; " + std::string(bytes::grouped_number(counts.excluded).view()) + " excluded by pattern";
  if (counts.faults > 0) line += "; " + counted(counts.faults, "warning", "warnings");
  return note + line + "\n";
}

}  // namespace scan_walk
