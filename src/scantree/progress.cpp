/*
 * Draws the running counts on one stderr line that is redrawn in place, and words the closing
 * summary. clear must run before other text goes to stderr, so that the text starts on an empty
 * line.
 */
#include "scantree/progress.h"

#include <unistd.h>

#include "scantree/listing_lines.h"

namespace scantree {
namespace {

// Continues after a partial write. An error drops the rest silently, since losing progress text
// must not stop a scan.
void write_stderr(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

void Progress::show(const ScanCounts& counts) {
  shown_ = true;
  on_screen_ = true;
  write_stderr("\rscantree: " + grouped_number(counts.directories) + " directories, " +
               grouped_number(counts.files) + " files\033[K");
}

// Does nothing unless a line was drawn since the last clear, so callers may call it before each
// message.
void Progress::clear() {
  if (!on_screen_) return;
  on_screen_ = false;
  write_stderr("\r\033[K");
}

std::string summary_line(const ScanCounts& counts, const std::string& listing) {
  std::string line = "scantree: " + grouped_number(counts.directories) + " directories, " +
                     grouped_number(counts.files) + " files, " + grouped_number(counts.bytes) +
                     " bytes listed in " + listing;
  if (counts.left_out > 0) {
    line += "; " + grouped_number(counts.left_out) + " directories left out (path too long)";
  }
  if (counts.faults > 0) line += "; " + grouped_number(counts.faults) + " warnings";
  return line + "\n";
}

}  // namespace scantree
