/*
 * Turns one directory tree into the text of a listing. run() writes the volume header, has the
 * directories read ahead on a pool of threads, passes their blocks to write_block in listing order
 * and then adds the totals. After the header, text goes through out(), which is the listing's own
 * buffer, or the digest queue's text when digests are wanted; written() follows each portion so
 * that it can drain. counts_ grows as blocks are written and feeds both the progress display and
 * the totals line, so the totals must come after the last block.
 */
#include "scan_walk/scanner.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "scan_listing/listing_lines.h"
#include "scan_names/cp437.h"

namespace scan_walk {
namespace {

constexpr std::size_t WrittenPiece = 4096;
// Threads reading directories at once: more are no faster, since the kernel's own work on the
// directories then bounds the scan, and each holds the scratch space of its directory.
constexpr std::size_t MaxReaders = 8;

std::int64_t mtime_of(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtime);
}

// "C:\" for "/", else "C:\home\ann" for "/home/ann".
std::string root_location(const std::string& root) {
  // Each round skips a run of slashes and adds one component: "/home//ann/" grows from "C:" to
  // "C:\home" to "C:\home\ann", and the slash at the end adds nothing.
  std::string location = "C:";
  std::size_t at = 0;
  while (at < root.size()) {
    while (at < root.size() && root[at] == '/') ++at;
    if (at == root.size()) break;
    // find gives npos at the last component; min turns that into the root's size, so the loop ends
    // there.
    const std::size_t end = std::min(root.find('/', at), root.size());
    location.push_back('\\');
    scan_names::append_cp437(location, std::string_view(root).substr(at, end - at));
    at = end;
  }
  // Still two characters means that no component was added: the root is "/", and a bare "C:" needs
  // its backslash.
  if (location.size() == 2) location.push_back('\\');
  return location;
}

}  // namespace

Scanner::Scanner(scan_listing::ListingFile& listing, Progress& progress, WarningSink warn,
                 WarningSink note)
    : listing_(listing), progress_(progress), warn_(std::move(warn)), note_(std::move(note)) {}

Scanner::~Scanner() = default;

// Only a Fault goes to the warning sink. The other kinds go to the note sink, and a plain Note
// raises no count.
void Scanner::give(const Notice& notice) {
  switch (notice.kind) {
    case Notice::Kind::Fault:
      ++counts_.faults;
      break;
    case Notice::Kind::Vanished:
      ++counts_.vanished;
      break;
    case Notice::Kind::LeftOut:
      ++counts_.left_out;
      break;
    case Notice::Kind::Note:
      break;
  }
  progress_.clear();
  (notice.kind == Notice::Kind::Fault ? warn_ : note_)(notice.text);
}

void Scanner::digest_fault(const std::string& path, const scan_digest::DigestOutcome& outcome) {
  ++counts_.faults;
  progress_.clear();
  if (outcome.status == scan_digest::DigestOutcome::Status::Changed) {
    warn_("changed while being read, listed without a digest: '" + path + "'");
  } else {
    warn_("cannot read '" + path + "': " + std::strerror(outcome.error));
  }
}

void Scanner::show_progress(std::uint64_t files_so_far) {
  if (!progress_.live()) return;
  // A copy, because the entries found so far belong to a directory not yet written: write_block
  // adds its files to counts_ later, and adding them here too would count them twice.
  ScanCounts shown = counts_;
  shown.files += files_so_far;
  if (digests_) shown.hashed = digests_->hashed_bytes();
  progress_.update(shown);
}

void Scanner::run(const ScanSettings& settings) {
  const int fd = ::open(settings.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    throw scan_listing::FatalError("cannot read directory '" + settings.root +
                                   "': " + std::strerror(errno));
  }
  const auto root = std::make_shared<const OpenDirectory>(fd, settings.root);
  struct stat self {};
  if (::fstat(fd, &self) != 0) {
    throw scan_listing::FatalError("cannot read directory '" + settings.root +
                                   "': " + std::strerror(errno));
  }
  struct stat parent {};
  // When the parent cannot be examined, the root's own time stands in for it, so the scan goes on.
  const std::int64_t parent_mtime =
      ::fstatat(fd, "..", &parent, 0) == 0 ? mtime_of(parent) : mtime_of(self);

  struct statvfs fs {};
  const bool have_fs = ::fstatvfs(fd, &fs) == 0;
  // The header goes straight into the listing's buffer while digests_ is still unset. From the
  // moment the queue exists, out() leads to the queue's text instead. A file system that cannot be
  // queried gives 0 here and 0 free bytes at the end, not a failed scan.
  scan_listing::append_volume_lines(listing_.buffer(),
                                    have_fs ? static_cast<std::uint32_t>(fs.f_fsid) : 0);
  scan_listing::append_blank_line(listing_.buffer());

  // Threads started here inherit the caller's blocked signals, so an interrupt always
  // reaches the one thread that removes the unfinished listing.
  pool_ = std::make_unique<WorkPool>(available_processors());
  if (settings.digest) {
    digests_ = std::make_unique<DigestQueue>(
        *pool_, listing_,
        [this](const std::string& path, const scan_digest::DigestOutcome& outcome) {
          digest_fault(path, outcome);
        },
        [this] { show_progress(); });
  }

  const FileLineSettings line_settings{.digest = settings.digest,
                                       .attributes = settings.attributes};
  lines_ = std::make_unique<FileLineMaker>(line_settings);
  makers_ = std::make_unique<LineMakers>(line_settings, pool_->size());

  DirectoryPlace place;
  place.parent = std::make_shared<const ParentDirectory>(ParentDirectory{.mtime = parent_mtime});
  place.opened = root;
  place.written = root_location(settings.root);
  place.size_hint = static_cast<std::uint64_t>(self.st_size);
  // A root whose written path is too long is not read at all: it counts as left out, and the
  // listing still gets its total lines, with no files in them.
  if (place.written.size() > scan_listing::MaxLocationLength) {
    give({.kind = Notice::Kind::LeftOut,
          .text = "path too long for the listing, left out: '" + settings.root + "'"});
  } else {
    const bool root_is_slash = settings.root == "/";
    // One reader for each pool thread up to the bound: 4 threads give 4 readers, 16 give 8. The
    // directory reader and the read-ahead must get the same number, since the reader index passed
    // between them runs below it.
    const std::size_t readers = std::min(pool_->size(), MaxReaders);
    // relative_start is the index just past the slash that follows the root: 1 for "/", and 10 for
    // "/home/ann", which has 9 characters.
    reader_ = std::make_unique<DirectoryReader>(
        ReadSettings{.cross_filesystems = settings.cross_filesystems,
                     .digest = settings.digest,
                     .attributes = settings.attributes,
                     .root_is_slash = root_is_slash,
                     .root_device = self.st_dev,
                     .relative_start = root_is_slash ? 1 : settings.root.size() + 1,
                     .exclude = settings.exclude,
                     .listing_device = listing_.directory_device(),
                     .listing_inode = listing_.directory_inode(),
                     .listing_name = std::string(listing_.final_name()),
                     .temp_name = std::string(listing_.temp_name()),
                     .previous = settings.previous},
        *pool_, readers);
    // Reads may begin as soon as this exists, and they go through reader_, so reader_ must be set
    // first.
    read_ahead_ = std::make_unique<ReadAhead>(
        *pool_, readers,
        [this](const DirectoryPlace& at, std::atomic<std::uint64_t>& found, std::size_t reader) {
          return reader_->read(at, found, reader);
        },
        std::move(place));
    const auto while_waiting = [this](std::uint64_t found) { show_progress(found); };
    std::vector<DirectoryBlock> blocks;
    while (read_ahead_->take(blocks, while_waiting)) {
      for (const DirectoryBlock& block : blocks) write_block(block);
      blocks.clear();
    }
  }

  // With digests this is the queue's text, so the totals line up behind file lines whose digests
  // are still being made; that is why finish() comes only after them.
  std::string& text = out();
  scan_listing::append_total_heading(text);
  scan_listing::append_totals_line(text, counts_.files, counts_.bytes);
  scan_listing::append_free_line(
      text, have_fs ? static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize : 0);
  if (digests_) digests_->finish();
  progress_.clear();
}

// The notices and the counts of what was left out are taken even from a block without text; such a
// block does not count as a directory.
void Scanner::write_block(const DirectoryBlock& block) {
  for (const Notice& notice : block.notices) give(notice);
  counts_.excluded += block.excluded;
  counts_.snapshots += block.snapshots;
  if (block.text.empty()) return;
  ++counts_.directories;
  // Each place holder goes to the digest queue once its whole line is in the text.
  std::size_t copied = 0;
  for (const DigestLine& line : block.digests) {
    std::string& text = digests_->text();
    // Where the line's place holder will stand after the append below. With 1000 bytes in the text
    // and a first line at 200 to 260 of the block, that is 1200 + DigestColumn. The size is read
    // afresh for each line, because the queue may write out its text between two of them.
    const std::size_t at = text.size() + (line.start - copied) + scan_listing::DigestColumn;
    text.append(block.text, copied, line.end - copied);
    copied = line.end;
    digests_->add(at, block.directory, block.name_of(line), line.listed);
    written();
  }
  // In pieces, so that the listing's buffer keeps its size whatever the directory.
  for (std::size_t at = copied; at < block.text.size(); at += WrittenPiece) {
    // append stops at the end of the block's text, so 10000 bytes go out as 4096, 4096 and 1808.
    out().append(block.text, at, WrittenPiece);
    written();
  }
  // For a large directory the text so far ends where its file lines belong: they are made now, and
  // the tail must follow them.
  if (block.files_ahead) {
    write_file_lines(block);
    out().append(block.tail);
    written();
  }
  counts_.files += block.files;
  counts_.bytes += block.bytes;
  show_progress();
}

void Scanner::write_file_lines(const DirectoryBlock& block) {
  const FileEntries& files = *block.files_ahead;
  LinePieces pieces(*pool_, files, *makers_, *lines_);
  for (std::size_t k = 0; k < pieces.count(); ++k) {
    // Pieces are taken by rising index, which keeps the file lines in order whichever thread made
    // them.
    const LinePiece piece = pieces.take(k);
    // Each place holder goes to the digest queue once its whole line is in the text, and
    // before the text after it: the queue may write all it holds when it gets one.
    std::size_t copied = 0;
    for (const LinePiece::DigestLine& line : piece.digests) {
      std::string& text = digests_->text();
      const std::size_t at = text.size() + (line.start - copied) + scan_listing::DigestColumn;
      text.append(piece.text, copied, line.end - copied);
      copied = line.end;
      // entries and details run in parallel: one index must mean the same file in both.
      const scan_names::Entry& e = files.entries[line.entry];
      digests_->add(at, block.directory, e.name,
                    FileLineMaker::listed(e, files.details[line.entry]));
    }
    // The rest after the last digest line, or the whole piece when it has none.
    out().append(piece.text, copied);
    written();
  }
}

}  // namespace scan_walk
