/*
 * Walks a directory tree depth first and appends one listing block for each directory it lists,
 * then the grand totals. run opens the root and sets up the shared paths; list_directory reads a
 * directory, assigns keys, sorts, writes the whole block and only then descends. The written
 * Location and the real host path grow and shrink together with the descent, and messages,
 * headings and exclude matching rely on them. Text goes straight to the listing buffer, or through
 * the digest queue once that exists.
 */
#include "scantree/scanner.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "scantree/cp437.h"
#include "scantree/key_assignment.h"
#include "scantree/listing_lines.h"
#include "scantree/location_names.h"
#include "scantree/snapshot_names.h"

namespace scantree {

// What one directory needs while its subtree is visited. There is one frame per depth, reused by
// the next directory at that depth. Entry names are views into names, so that string must not
// change until the visit is over.
struct Scanner::Frame {
  std::vector<Entry> entries;
  std::string names;    // the real names, back to back
  std::string written;  // sub-directory names as written in Locations
  std::vector<std::uint32_t> dirs;
  std::vector<std::uint32_t> files;
};

namespace {

constexpr std::size_t DirentBufferSize = 256 * 1024;
constexpr std::uint64_t ProgressEveryFiles = 4096;
// Stands where a file line's digest goes until the digest is made.
constexpr std::string_view PendingDigest = "................";
// The real digest takes the place of these dots in a line already laid out, so both must have the
// same width.
static_assert(PendingDigest.size() == DigestDigits);

std::int64_t mtime_of(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtime);
}

std::uint64_t listed_size(const struct stat& st) {
  // Regular files and symbolic links (the link itself) have a size; other special files none.
  if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return static_cast<std::uint64_t>(st.st_size);
  return 0;
}

bool is_dot_or_dotdot(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// "C:\" for "/", else "C:\home\ann" for "/home/ann".
std::string root_location(const std::string& root) {
  // Each component adds a backslash and its CP437 form, and runs of slashes count as one. For "/"
  // no component is found, the length stays 2 and the closing step adds the backslash.
  std::string location = "C:";
  std::size_t at = 0;
  while (at < root.size()) {
    while (at < root.size() && root[at] == '/') ++at;
    if (at == root.size()) break;
    const std::size_t end = std::min(root.find('/', at), root.size());
    location.push_back('\\');
    append_cp437(location, std::string_view(root).substr(at, end - at));
    at = end;
  }
  if (location.size() == 2) location.push_back('\\');
  return location;
}

}  // namespace

Scanner::Scanner(ListingFile& listing, Progress& progress, WarningSink warn, WarningSink note)
    : listing_(listing),
      progress_(progress),
      warn_(std::move(warn)),
      note_(std::move(note)),
      dirent_buffer_(DirentBufferSize) {}

// Defined here because destroying frames_ needs the complete Frame, which the header only
// declares.
Scanner::~Scanner() = default;

// Frames are held by pointer, so a caller's reference to its own frame stays valid when a deeper
// level makes the vector grow.
Scanner::Frame& Scanner::frame_at(std::size_t depth) {
  while (frames_.size() <= depth) frames_.push_back(std::make_unique<Frame>());
  return *frames_[depth];
}

void Scanner::fault(const std::string& what, int error) {
  ++counts_.faults;
  progress_.clear();
  warn_(what + " '" + host_path_ + "': " + std::strerror(error));
}

void Scanner::left_out_vanished() {
  ++counts_.vanished;
  progress_.clear();
  note_("vanished while scanned, left out: '" + host_path_ + "'");
}

// Takes the path as an argument because a digest can finish after the walk has moved host_path_
// elsewhere.
void Scanner::digest_fault(const std::string& path, const DigestOutcome& outcome) {
  ++counts_.faults;
  progress_.clear();
  if (outcome.status == DigestOutcome::Status::Changed) {
    warn_("changed while being read, listed without a digest: '" + path + "'");
  } else {
    warn_("cannot read '" + path + "': " + std::strerror(outcome.error));
  }
}

void Scanner::show_progress(std::uint64_t files_so_far) {
  if (!progress_.live()) return;
  ScanCounts shown = counts_;
  shown.files += files_so_far;
  if (digests_) shown.hashed = digests_->hashed_bytes();
  progress_.update(shown);
}

void Scanner::run(const ScanSettings& settings) {
  settings_ = settings;
  root_is_slash_ = settings.root == "/";
  host_path_ = settings.root;
  // For "/home/ann" this is 10, so "/home/ann/src" gives "src" from there. "/" already ends in its
  // slash, hence 1.
  relative_start_ = root_is_slash_ ? 1 : settings.root.size() + 1;
  location_ = root_location(settings.root);

  const int fd = ::open(settings.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    throw FatalError("cannot read directory '" + settings.root + "': " + std::strerror(errno));
  }
  const auto root = std::make_shared<const OpenDirectory>(fd, settings.root);
  struct stat self {};
  // Asks the open descriptor, not the path, so the answer belongs to the directory that will be
  // read even if the path is renamed meanwhile.
  if (::fstat(fd, &self) != 0) {
    throw FatalError("cannot read directory '" + settings.root + "': " + std::strerror(errno));
  }
  root_device_ = self.st_dev;
  struct stat parent {};
  const std::int64_t parent_mtime =
      ::fstatat(fd, "..", &parent, 0) == 0 ? mtime_of(parent) : mtime_of(self);

  struct statvfs fs {};
  const bool have_fs = ::fstatvfs(fd, &fs) == 0;
  append_volume_lines(listing_.buffer(), have_fs ? static_cast<std::uint32_t>(fs.f_fsid) : 0);
  append_blank_line(listing_.buffer());

  if (settings.digest) {
    // Threads started here inherit the caller's blocked signals, so an interrupt always
    // reaches the one thread that removes the unfinished listing.
    pool_ = std::make_unique<WorkPool>(available_processors());
    // Must exist before the first block is written: from here on out() and written() choose the
    // queue over the plain listing buffer, which has taken only the volume lines so far.
    digests_ = std::make_unique<DigestQueue>(
        *pool_, listing_,
        [this](const std::string& path, const DigestOutcome& outcome) {
          digest_fault(path, outcome);
        },
        [this] { show_progress(); });
  }

  if (location_.size() > MaxLocationLength) {
    ++counts_.left_out;
    progress_.clear();
    note_("path too long for the listing, left out: '" + host_path_ + "'");
  } else {
    list_directory(root, self, parent_mtime, 0);
  }

  // Written even if the root itself was left out; the totals are then zero. The free space is
  // f_bavail times f_frsize, widened first: 1000 blocks of 4096 bytes give 4096000.
  std::string& text = out();
  append_total_heading(text);
  append_totals_line(text, counts_.files, counts_.bytes);
  append_free_line(text, have_fs ? static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize : 0);
  // Comes after the last text, because that text waits behind pending digests. The progress line
  // is cleared later still, as finishing may draw it again.
  if (digests_) digests_->finish();
  progress_.clear();
}

void Scanner::write_block_start(std::int64_t self_mtime, std::int64_t parent_mtime) {
  std::string& text = out();
  append_heading(text, location_);
  append_blank_line(text);
  // The root directory of a drive has no "." and ".." entries.
  if (!(root_is_slash_ && location_.size() == 3)) {
    append_dot_line(text, ".", times_.stamp(self_mtime));
    append_dot_line(text, "..", times_.stamp(parent_mtime));
  }
  ++counts_.directories;
}

// Keeps the directory's block, with zero totals, so that its line in the parent's block still has
// a counterpart. The time comes from the parent's reading, as the directory could not be opened.
void Scanner::write_unreadable(const Entry& dir, std::int64_t parent_mtime) {
  write_block_start(dir.mtime, parent_mtime);
  append_totals_line(out(), 0, 0);
  append_blank_line(out());
  written();
}

void Scanner::list_directory(const Directory& dir, const struct stat& self,
                             std::int64_t parent_mtime, std::size_t depth) {
  write_block_start(mtime_of(self), parent_mtime);
  Frame& frame = frame_at(depth);
  // Device and inode identify the directory that holds the listing, whatever path leads to it.
  read_entries(
      dir->fd(), frame,
      self.st_dev == listing_.directory_device() && self.st_ino == listing_.directory_inode());

  std::span<Entry> entries(frame.entries);
  // Files and directories get their keys in one pass over all entries, before sorting, because the
  // file order below is by key. Sorting moves only indices; the entries stay in place.
  assign_short_keys(entries, key_scratch_);
  frame.dirs.clear();
  frame.files.clear();
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    (entries[i].kind == EntryKind::Directory ? frame.dirs : frame.files).push_back(i);
  }
  order_subdirectories(entries, frame.dirs, frame.written);
  std::sort(frame.files.begin(), frame.files.end(),
            [&](std::uint32_t a, std::uint32_t b) { return entries[a].key < entries[b].key; });

  for (std::uint32_t i : frame.dirs) {
    const Entry& e = entries[i];
    append_directory_line(out(), e.key, times_.stamp(e.mtime),
                          e.show_long_name ? e.name : std::string_view{});
  }
  std::uint64_t bytes = 0;
  write_files(dir, frame, bytes);
  append_totals_line(out(), frame.files.size(), bytes);
  append_blank_line(out());
  written();
  counts_.files += frame.files.size();
  counts_.bytes += bytes;
  show_progress();

  visit_subdirectories(dir->fd(), frame, mtime_of(self), depth);
}

void Scanner::write_files(const Directory& dir, const Frame& frame, std::uint64_t& bytes) {
  for (std::uint32_t i : frame.files) {
    const Entry& e = frame.entries[i];
    const std::string_view long_name = e.show_long_name ? e.name : std::string_view{};
    const DosStamp& stamp = times_.stamp(e.mtime);
    if (!digests_) {
      append_file_line(out(), e.key, e.size, stamp, long_name);
    } else if (S_ISREG(e.mode) || S_ISLNK(e.mode)) {
      std::string& text = digests_->text();
      // Taken before the line is appended, so that adding DigestColumn gives the position of the
      // dots in the text. The position is registered before written() is called, while it still
      // fits that text.
      const std::size_t line_start = text.size();
      append_digested_file_line(text, e.key, e.size, stamp, PendingDigest, long_name);
      const ListedFile listed{.device = e.device,
                              .inode = e.inode,
                              .size = e.size,
                              .mtime = {static_cast<time_t>(e.mtime), e.mtime_nsec},
                              .symbolic_link = S_ISLNK(e.mode)};
      digests_->add(line_start + DigestColumn, dir, e.name, listed);
    } else {
      // A FIFO, socket or device has no content to digest.
      append_digested_file_line(out(), e.key, e.size, stamp, "-", long_name);
    }
    // Adds the real size, even where the line can show only LargestListedSize.
    bytes += e.size;
    written();
    if (e.size > LargestListedSize) {
      progress_.clear();
      note_("size too large for the listing, shown as " + std::to_string(LargestListedSize) +
            ": '" + dir->path_of(e.name) + "'");
    }
  }
}

void Scanner::read_entries(int fd, Frame& frame, bool holds_listing) {
  frame.entries.clear();
  frame.names.clear();
  std::uint64_t since_progress = 0;
  for (;;) {
    // One buffer serves all depths: a directory is read to its end before any below it is opened.
    // Records vary in length, so d_reclen leads to the next. After a read error the entries
    // already collected are still listed.
    const ssize_t n = ::getdents64(fd, dirent_buffer_.data(), dirent_buffer_.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      fault("cannot read directory", errno);
      break;
    }
    for (ssize_t at = 0; at < n;) {
      const auto* d = reinterpret_cast<const struct dirent64*>(dirent_buffer_.data() + at);
      at += d->d_reclen;
      const char* name = d->d_name;
      if (is_dot_or_dotdot(name)) continue;
      const std::size_t length = std::strlen(name);
      const std::string_view view(name, length);
      if (holds_listing && (view == listing_.final_name() || view == listing_.temp_name())) {
        // This run's own temporary file is no snapshot anyone kept.
        if (view == listing_.final_name()) ++counts_.snapshots;
        continue;
      }
      // Matched before the entry is looked at where its name (and kind) suffice, so that what
      // is excluded cannot cause a warning.
      const ExcludeRules& exclude = settings_.exclude;
      // With DT_UNKNOWN and rules that depend on the kind, matching has to wait for the mode from
      // fstatat. In the other cases it happens now, and the later check is skipped, so no entry is
      // matched or counted twice.
      const bool match_now = !exclude.empty() && (d->d_type != DT_UNKNOWN || !exclude.uses_kind());
      if (match_now && excluded(view, d->d_type == DT_DIR)) continue;
      struct stat st {};
      // Symbolic links are not followed: a link to a directory is listed as a file and never
      // descended into, so links cannot cause a loop.
      if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        // Saved at once, since the string work below may change errno.
        const int error = errno;
        const std::size_t keep = host_path_.size();
        if (host_path_.back() != '/') host_path_.push_back('/');
        host_path_.append(name, length);
        if (error == ENOENT) {
          left_out_vanished();  // gone since the directory was read
        } else {
          fault("cannot read", error);
        }
        host_path_.resize(keep);
        continue;
      }
      if (!exclude.empty() && !match_now && excluded(view, S_ISDIR(st.st_mode))) continue;
      // Snapshots beside the listing are counted but not listed. A directory with such a name is
      // kept.
      if (holds_listing && !S_ISDIR(st.st_mode) && is_snapshot_name(view)) {
        ++counts_.snapshots;
        continue;
      }
      Entry& e = frame.entries.emplace_back();
      // Only the offset is kept for now, because appending can move the pool and would leave views
      // dangling.
      e.name_offset = static_cast<std::uint32_t>(frame.names.size());
      frame.names.append(name, length);
      e.mtime = mtime_of(st);
      e.mtime_nsec = static_cast<std::uint32_t>(st.st_mtim.tv_nsec);
      e.mode = st.st_mode & S_IFMT;
      e.device = st.st_dev;
      e.inode = st.st_ino;
      if (S_ISDIR(st.st_mode)) {
        e.kind = EntryKind::Directory;
      } else {
        e.kind = EntryKind::File;
        e.size = listed_size(st);
      }
      if (++since_progress == ProgressEveryFiles) {
        since_progress = 0;
        show_progress(frame.entries.size());
      }
    }
  }
  // The pool is complete: names can now point into it.
  std::string_view pool(frame.names);
  std::size_t i = 0;
  for (Entry& e : frame.entries) {
    const std::size_t end =
        i + 1 < frame.entries.size() ? frame.entries[i + 1].name_offset : pool.size();
    // A name ends where the next begins: "a.txt" and "src" lie at 0 and 5 in a pool of 8, giving
    // the ranges 0 to 5 and 5 to 8.
    e.name = pool.substr(e.name_offset, end - e.name_offset);
    ++i;
  }
}

bool Scanner::excluded(std::string_view name, bool is_directory) {
  std::string_view path = name;
  // In "/home/ann/src" under root "/home/ann", "a.o" is matched as "src/a.o". Directly in the root
  // the path is just the name.
  if (settings_.exclude.uses_paths() && host_path_.size() > relative_start_) {
    match_path_.assign(host_path_, relative_start_);
    match_path_.push_back('/');
    match_path_.append(name);
    path = match_path_;
  }
  if (!settings_.exclude.excludes(path, name, is_directory)) return false;
  ++counts_.excluded;
  return true;
}

void Scanner::visit_subdirectories(int fd, Frame& frame, std::int64_t self_mtime,
                                   std::size_t depth) {
  const std::size_t location_length = location_.size();
  const std::size_t host_length = host_path_.size();
  for (std::uint32_t i : frame.dirs) {
    const Entry& dir = frame.entries[i];
    // A directory on another device keeps its line in the parent's block but gets no block of its
    // own.
    if (dir.device != root_device_ && !settings_.cross_filesystems) continue;

    // The separator is added only if missing, as "C:\" and "/" already end in one.
    if (location_.back() != '\\') location_.push_back('\\');
    location_.append(written_name(dir, frame.written));
    if (host_path_.back() != '/') host_path_.push_back('/');
    host_path_.append(dir.name);

    if (location_.size() > MaxLocationLength) {
      ++counts_.left_out;
      progress_.clear();
      note_("path too long for the listing, left out: '" + host_path_ + "'");
    } else {
      // The name is a view into the frame's pool; openat needs it terminated.
      name_buffer_.assign(dir.name);
      // Opening by name from the parent's descriptor avoids resolving the full path again.
      // O_NOFOLLOW makes the open fail if a link has replaced the directory since it was read.
      const int child =
          ::openat(fd, name_buffer_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child < 0) {
        const int error = errno;
        if (error == ENOENT) {
          left_out_vanished();
        } else {
          fault("cannot read directory", error);
          write_unreadable(dir, self_mtime);
        }
      } else {
        const auto opened = std::make_shared<const OpenDirectory>(child, host_path_);
        struct stat self {};
        // On failure the directory is still listed, with a zeroed time.
        if (::fstat(child, &self) != 0) self = {};
        list_directory(opened, self, self_mtime, depth + 1);
      }
    }
    // Cuts both paths back to this directory, whichever branch ran, so the next sibling starts
    // from the same prefix.
    location_.resize(location_length);
    host_path_.resize(host_length);
  }
}

}  // namespace scantree
