#include "scantree/scantree.h"

#include <malloc.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "pc/write_all.h"
#include "scan_listing/listing_file.h"
#include "scan_listing/previous_snapshot.h"
#include "scan_walk/progress.h"
#include "scan_walk/scanner.h"
#include "scantree/interrupt_guard.h"

namespace scantree {
namespace {

constexpr int LargeBlock = 128 * 1024;

void say(const std::string& text) {
  (void)pc::write_all(STDERR_FILENO, "scantree: " + text + "\n");
}

std::string canonical_directory(const std::string& directory) {
  char* resolved = ::realpath(directory.c_str(), nullptr);
  if (resolved == nullptr) {
    throw scan_listing::FatalError("cannot scan '" + directory + "': " + std::strerror(errno));
  }
  std::string path(resolved);
  std::free(resolved);
  return path;
}

// Whether a path is taken from the current directory.
bool relative(const std::string& path) {
  return !path.starts_with('/');
}

// A current directory that was deleted or cannot be read, where a relative path needs it: one
// line, before anything is opened.
bool current_directory_usable(const Options& options) {
  const bool needed =
      relative(options.directory) || (options.output != "-" && relative(options.output));
  if (!needed) return true;
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      say(std::string("cannot read the current directory: ") + std::strerror(errno) +
          "; no listing written");
      return false;
    }
    buffer.resize(buffer.size() * 2);
  }
  return true;
}

// The snapshot whose keys the files keep: the one named, else the newest reference where the
// listing is written (where DRIFTDET makes references of it), unless fresh names are asked for.
std::unique_ptr<scan_listing::PreviousSnapshot> previous_snapshot(const Options& options) {
  if (options.fresh_names) return nullptr;
  if (!options.names_from.empty())
    return std::make_unique<scan_listing::PreviousSnapshot>(options.names_from);
  const std::string& output = options.output;
  const std::string directory = output == "-" ? "." : scan_listing::directory_of(output);
  const auto newest = scan_listing::newest_reference(directory);
  if (!newest) return nullptr;
  return std::make_unique<scan_listing::PreviousSnapshot>(*newest);
}

}  // namespace

int run(const Options& options) {
  if (!current_directory_usable(options)) return ExitFailed;
  // Directories are read on many threads, and glibc keeps what a thread frees in that
  // thread's own arena: large blocks (a large directory's entries and text) are mapped and
  // given back at once instead, so that memory stays what the scan holds.
  ::mallopt(M_MMAP_THRESHOLD, LargeBlock);
  try {
    scan_walk::ScanSettings settings;
    settings.root = canonical_directory(options.directory);
    settings.cross_filesystems = options.cross_filesystems;
    settings.digest = options.digest;
    settings.attributes = options.attributes;
    for (const std::string& pattern : options.excludes) settings.exclude.add(pattern);
    for (const std::string& file : options.exclude_files) settings.exclude.add_file(file);
    const std::unique_ptr<scan_listing::PreviousSnapshot> previous = previous_snapshot(options);
    settings.previous = previous.get();

    scan_listing::ListingFile listing(options.output);
    // A listing shown on the terminal leaves no room for a progress line beside it.
    const bool listing_on_terminal = options.output == "-" && ::isatty(STDOUT_FILENO);
    scan_walk::Progress progress(!options.quiet && ::isatty(STDERR_FILENO) && !listing_on_terminal,
                                 options.digest);
    InterruptGuard guard([&listing, &progress] {
      listing.abandon();
      progress.stop();
    });
    scan_walk::Scanner scanner(listing, progress, say, say);
    scanner.run(settings);
    listing.commit();

    const scan_walk::ScanCounts& counts = scanner.counts();
    if (!options.quiet) {
      const std::string summary = scan_walk::summary_line(
          counts, options.output, previous ? previous->path() : std::string());
      (void)pc::write_all(STDERR_FILENO, summary);
    }
    return counts.incomplete() ? ExitListedWithWarnings : ExitListed;
  } catch (const scan_listing::FatalError& e) {
    say(e.what());
  } catch (const std::exception& e) {
    say(std::string("failed: ") + e.what());
  }
  say("no listing written");
  return ExitFailed;
}

}  // namespace scantree
