#include "scan_walk/directory_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "scan_listing/listing_lines.h"
#include "scan_listing/local_time.h"
#include "scan_names/entry.h"
#include "scan_names/key_assignment.h"
#include "scan_names/location_names.h"
#include "scan_names/snapshot_names.h"
#include "scan_walk/entry_look_up.h"
#include "scan_walk/file_lines.h"

#include "pc/replacing_file.h"

namespace scan_walk {
namespace {

constexpr std::size_t DirentBufferSize = 32 * 1024;
// The room of a directory line, the totals line and a heading's dot lines in a block, but for a
// long name.
constexpr std::size_t LineRoom = 46;
// The entries a reader keeps scratch space for from one directory to the next.
constexpr std::size_t KeptEntries = 1024;
// A directory of more files than this gives the listing's writer its entries, not its lines.
constexpr std::size_t LinesMadeByWriter = 1 << 15;
// The names found that are handed to the look-up threads at once, while the directory is read
// on: a few milliseconds of getdents64.
constexpr std::size_t LookUpBatch = 4096;

std::int64_t mtime_of(const struct stat& st) {
  return static_cast<std::int64_t>(st.st_mtime);
}

bool is_dot_or_dotdot(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// "WHAT 'PATH': reason"; strerror_r, since any thread may be describing a fault.
std::string described(std::string_view what, const std::string& path, int error) {
  char buffer[256];
  return std::string(what) + " '" + path + "': " + ::strerror_r(error, buffer, sizeof buffer);
}

}  // namespace

struct DirectoryReader::Scratch {
  explicit Scratch(FileLineSettings settings) : lines(settings) {}

  std::vector<char> dirents = std::vector<char>(DirentBufferSize);
  std::vector<FoundName> found;
  std::vector<scan_names::Entry> entries;
  std::vector<scan_names::EntryDetails> details;    // by entry, where file lines need them
  std::vector<int> errors;                          // of looking up each name found
  std::vector<char> names;                          // the real names, each followed by a zero
  std::string written;                              // sub-directory names as written in Locations
  std::vector<scan_names::WrittenName> written_of;  // by sub-directory, in `dirs` order
  std::vector<std::uint32_t> dirs;
  std::vector<std::uint32_t> files;
  scan_names::KeyScratch keys;
  scan_names::PreviousDirectory previous;
  std::string previous_text;
  std::string match_path;
  FileLineMaker lines;
  bool held_large = false;  // a large directory was read, whose entries may have gone to the writer

  // Gives back the space a large directory needed, since every reader may meet one.
  void trim() {
    if (!held_large && entries.capacity() <= KeptEntries) return;
    held_large = false;
    found = {};
    entries = {};
    details = {};
    errors = {};
    names = {};
    written = {};
    written_of = {};
    dirs = {};
    files = {};
    keys = {};
    previous = {};
    previous_text = {};
  }
};

// One directory being read: the steps of DirectoryReader::read.
class DirectoryReader::Reading {
 public:
  Reading(const ReadSettings& settings, WorkPool& pool, Scratch& scratch,
          const DirectoryPlace& place, std::atomic<std::uint64_t>& found)
      : settings_(settings), pool_(pool), scratch_(scratch), place_(place), found_(found) {}

  DirectoryBlock run();

 private:
  void notice(Notice::Kind kind, std::string text) {
    block_.notices.push_back({.kind = kind, .text = std::move(text)});
  }
  void write_block_start(std::int64_t self_mtime);
  void read_entries(const OpenDirectory& dir, bool holds_listing);
  bool excluded(const OpenDirectory& dir, std::string_view name, bool is_directory);
  void write_lines(const OpenDirectory& dir);
  void hand_files_to_writer();
  void add_subdirectories(const std::shared_ptr<const OpenDirectory>& dir, std::int64_t self_mtime);

  const ReadSettings& settings_;
  WorkPool& pool_;
  Scratch& scratch_;
  const DirectoryPlace& place_;
  std::atomic<std::uint64_t>& found_;
  std::string location_;
  DirectoryBlock block_;
};

DirectoryReader::DirectoryReader(ReadSettings settings, WorkPool& pool, std::size_t readers)
    : settings_(std::move(settings)), pool_(pool), scratch_(readers) {}

DirectoryReader::~DirectoryReader() = default;

DirectoryBlock DirectoryReader::read(const DirectoryPlace& place, std::atomic<std::uint64_t>& found,
                                     std::size_t reader) {
  // Only one reader at a time has a given number.
  std::unique_ptr<Scratch>& scratch = scratch_.at(reader);
  if (!scratch) {
    scratch = std::make_unique<Scratch>(
        FileLineSettings{.digest = settings_.digest, .attributes = settings_.attributes});
  }
  DirectoryBlock block = Reading(settings_, pool_, *scratch, place, found).run();
  scratch->trim();
  return block;
}

DirectoryBlock DirectoryReader::Reading::run() {
  if (place_.too_long) {
    notice(Notice::Kind::LeftOut,
           "path too long for the listing, left out: '" + place_.host_path() + "'");
    return std::move(block_);
  }
  location_ = place_.location();
  std::shared_ptr<const OpenDirectory> dir = place_.opened;
  if (!dir) {
    const OpenDirectory& parent = *place_.parent->directory;
    const int fd =
        ::openat(parent.fd(), place_.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      const std::string path = parent.path_of(place_.name);
      if (error == ENOENT) {
        notice(Notice::Kind::Vanished, "vanished while scanned, left out: '" + path + "'");
      } else {
        // Listed with its heading and no entries, so that it is not taken for deleted.
        notice(Notice::Kind::Fault, described("cannot read directory", path, error));
        write_block_start(place_.mtime);
        scan_listing::append_totals_line(block_.text, 0, 0);
        scan_listing::append_blank_line(block_.text);
      }
      return std::move(block_);
    }
    dir = std::make_shared<const OpenDirectory>(fd, parent.path_of(place_.name));
  }
  struct stat self {};
  if (::fstat(dir->fd(), &self) != 0) self = {};

  write_block_start(mtime_of(self));
  read_entries(*dir,
               self.st_dev == settings_.listing_device && self.st_ino == settings_.listing_inode);
  // What the look-up needed, given back before the lines of a large directory take room.
  const bool large = scratch_.entries.size() > KeptEntries;
  scratch_.held_large = scratch_.held_large || large;
  if (large) {
    scratch_.found = {};
    scratch_.errors = {};
  }
  std::span<scan_names::Entry> entries(scratch_.entries);
  scan_names::PreviousDirectory* previous = nullptr;
  if (settings_.previous != nullptr) {
    settings_.previous->read_location(location_, scratch_.previous, scratch_.previous_text);
    previous = &scratch_.previous;
  }
  const scan_names::RunTasks on_pool = [this](std::size_t count,
                                              const std::function<void(std::size_t)>& task) {
    run_tasks(pool_, count, task);
  };
  scan_names::assign_short_keys(entries, scratch_.keys, previous, scan_names::NaturalKeys::Given,
                                &on_pool);
  if (large) {
    scratch_.keys = {};  // the key table, the losers and their aliases
    scratch_.previous = {};
    scratch_.previous_text = {};
  }
  scratch_.dirs.clear();
  scratch_.files.clear();
  for (std::uint32_t i = 0; i < entries.size(); ++i) {
    (entries[i].kind == scan_names::EntryKind::Directory ? scratch_.dirs : scratch_.files)
        .push_back(i);
  }
  scan_names::order_subdirectories(entries, scratch_.dirs, scratch_.written, scratch_.written_of);
  scan_names::sort_by_key(scratch_.files, entries);
  write_lines(*dir);
  if (!block_.digests.empty() || (block_.files_ahead && settings_.digest)) block_.directory = dir;
  add_subdirectories(dir, mtime_of(self));
  if (block_.files_ahead) hand_files_to_writer();
  return std::move(block_);
}

void DirectoryReader::Reading::write_block_start(std::int64_t self_mtime) {
  std::string& text = block_.text;
  scan_listing::append_heading(text, location_);
  scan_listing::append_blank_line(text);
  // The root directory of a drive has no "." and ".." entries.
  if (!(settings_.root_is_slash && location_.size() == 3)) {
    scan_listing::LocalTimeCache& times = scratch_.lines.times();
    scan_listing::append_dot_line(text, ".", times.stamp(self_mtime));
    scan_listing::append_dot_line(text, "..", times.stamp(place_.parent->mtime));
  }
}

void DirectoryReader::Reading::read_entries(const OpenDirectory& dir, bool holds_listing) {
  std::vector<char>& names = scratch_.names;
  std::vector<FoundName>& found = scratch_.found;
  names.clear();
  found.clear();
  std::vector<scan_names::Entry>& entries = scratch_.entries;
  std::vector<scan_names::EntryDetails>& details = scratch_.details;
  std::vector<int>& errors = scratch_.errors;
  const bool with_details = scratch_.lines.needs_details();
  entries.clear();
  details.clear();
  errors.clear();
  // The names are looked up on the pool's threads while the directory is still being read,
  // a batch at a time: found[0, started) are being looked up. What they read and write does
  // not move meanwhile: before any of it must grow, the look-ups are waited for.
  LookUpAhead look_ups(pool_, {.fd = dir.fd(), .device = settings_.root_device}, found_);
  std::size_t started = 0;
  const auto start_look_ups = [&] {
    // Within their capacity (make_room_for), so that they do not move.
    entries.resize(found.size());
    errors.resize(found.size());
    if (with_details) details.resize(found.size());
    look_ups.start(names.data(), found, entries, details, errors, started);
    started = found.size();
  };
  const auto make_room_for = [&](std::size_t name_size) {
    if (found.size() < found.capacity() && names.size() + name_size < names.capacity()) return;
    look_ups.wait();
    found.reserve(std::max<std::size_t>(found.size() * 2, KeptEntries));
    names.reserve(std::max<std::size_t>((names.size() + name_size) * 2, KeptEntries * 16));
    entries.reserve(found.capacity());
    errors.reserve(found.capacity());
    if (with_details) details.reserve(found.capacity());
  };

  const scan_rules::ExcludeRules& exclude = settings_.exclude;
  std::vector<char>& buffer = scratch_.dirents;
  const int fd = dir.fd();
  int read_error = 0;
  while (read_error == 0) {
    const ssize_t n = ::getdents64(fd, buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno != EINTR) read_error = errno;
      continue;
    }
    for (ssize_t at = 0; at < n;) {
      const auto* d = reinterpret_cast<const struct dirent64*>(buffer.data() + at);
      at += d->d_reclen;
      const char* name = d->d_name;
      if (is_dot_or_dotdot(name)) continue;
      const std::string_view view(name, std::strlen(name));
      if (holds_listing && (view == settings_.listing_name || view == settings_.temp_name)) {
        // This run's own temporary file is no snapshot anyone kept.
        if (view == settings_.listing_name) ++block_.snapshots;
        continue;
      }
      // Nor are the temporaries of the programs' whole files beside the listing (DRIFTDET's
      // references and reports, another scan's listing) while they are written or where a
      // kill left them: they are not part of the tree's state.
      if (holds_listing && pc::is_temporary_name(view)) continue;
      // Matched before the entry is looked at where its name (and kind) suffice, so that what
      // is excluded cannot cause a warning.
      const bool match_now = !exclude.empty() && (d->d_type != DT_UNKNOWN || !exclude.uses_kind());
      if (match_now && excluded(dir, view, d->d_type == DT_DIR)) continue;
      make_room_for(view.size() + 1);
      found.push_back({.offset = static_cast<std::uint32_t>(names.size()),
                       .length = static_cast<std::uint16_t>(view.size()),
                       .matched = match_now});
      names.insert(names.end(), view.begin(), view.end());
      names.push_back('\0');  // for fstatat
    }
    if (found.size() - started >= LookUpBatch) start_look_ups();
  }
  start_look_ups();
  look_ups.wait();

  // The entries in the order found, without those that could not be looked up or are left out.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < found.size(); ++i) {
    const std::string_view view(names.data() + found[i].offset, found[i].length);
    if (errors[i] != 0) {
      if (errors[i] == ENOENT) {  // gone since the directory was read
        notice(Notice::Kind::Vanished,
               "vanished while scanned, left out: '" + dir.path_of(view) + "'");
      } else {
        notice(Notice::Kind::Fault, described("cannot read", dir.path_of(view), errors[i]));
      }
      continue;
    }
    // The names may have moved since the entry was looked up.
    entries[i].name = view;
    const bool is_directory = entries[i].kind == scan_names::EntryKind::Directory;
    if (!exclude.empty() && !found[i].matched && excluded(dir, view, is_directory)) continue;
    if (holds_listing && !is_directory && scan_names::is_snapshot_name(view)) {
      ++block_.snapshots;
      continue;
    }
    if (kept != i) {
      entries[kept] = entries[i];
      if (!details.empty()) details[kept] = details[i];
    }
    ++kept;
  }
  entries.resize(kept);
  if (!details.empty()) details.resize(kept);
  if (read_error != 0) {
    notice(Notice::Kind::Fault, described("cannot read directory", dir.host_path(), read_error));
  }
}

bool DirectoryReader::Reading::excluded(const OpenDirectory& dir, std::string_view name,
                                        bool is_directory) {
  std::string_view path = name;
  const std::string& host_path = dir.host_path();
  if (settings_.exclude.uses_paths() && host_path.size() > settings_.relative_start) {
    std::string& match_path = scratch_.match_path;
    match_path.assign(host_path, settings_.relative_start);
    match_path.push_back('/');
    match_path.append(name);
    path = match_path;
  }
  if (!settings_.exclude.excludes(path, name, is_directory)) return false;
  ++block_.excluded;
  return true;
}

void DirectoryReader::Reading::write_lines(const OpenDirectory& dir) {
  std::string& text = block_.text;
  const std::vector<scan_names::Entry>& entries = scratch_.entries;
  const std::vector<scan_names::EntryDetails>& details = scratch_.details;
  FileLineMaker& lines = scratch_.lines;
  const bool by_writer = scratch_.files.size() > LinesMadeByWriter;
  // Room for every line at once: a line without its name, and the name where one is shown
  // (more where it is written with {U+XXXX}: the text grows then).
  std::size_t room = text.size() + LineRoom;
  for (std::uint32_t i : scratch_.dirs) {
    room += LineRoom + (entries[i].show_long_name ? entries[i].name.size() : 0);
  }
  if (!by_writer) {
    for (std::uint32_t i : scratch_.files) room += lines.room(entries[i]);
  }
  text.reserve(room);
  scan_listing::LocalTimeCache& times = lines.times();
  for (std::uint32_t i : scratch_.dirs) {
    const scan_names::Entry& e = entries[i];
    scan_listing::append_directory_line(text, e.key, times.stamp(e.mtime),
                                        e.show_long_name ? e.name : std::string_view{});
  }
  for (std::uint32_t i : scratch_.files) {
    const scan_names::Entry& e = entries[i];
    const scan_names::EntryDetails* d = details.empty() ? nullptr : &details[i];
    if (!by_writer) {
      const std::size_t start = text.size();
      if (lines.append(text, e, d)) {
        block_.digests.push_back({.start = start,
                                  .end = text.size(),
                                  .name_offset = static_cast<std::uint32_t>(block_.names.size()),
                                  .name_length = static_cast<std::uint32_t>(e.name.size()),
                                  .listed = FileLineMaker::listed(e, *d)});
        block_.names.append(e.name);
      }
    }
    block_.bytes += e.size;
    if (e.size > scan_listing::LargestListedSize) {
      notice(Notice::Kind::Note, "size too large for the listing, shown as " +
                                     std::to_string(scan_listing::LargestListedSize) + ": '" +
                                     dir.path_of(e.name) + "'");
    }
  }
  block_.files = scratch_.files.size();
  std::string& end = by_writer ? block_.tail : text;
  scan_listing::append_totals_line(end, block_.files, block_.bytes);
  scan_listing::append_blank_line(end);
  // The file lines are made by the writer: the entries go to it, after the sub-directories are
  // taken from them.
  if (by_writer) block_.files_ahead = std::make_unique<FileEntries>();
}

void DirectoryReader::Reading::hand_files_to_writer() {
  FileEntries& files = *block_.files_ahead;
  files.names = std::move(scratch_.names);
  files.entries = std::move(scratch_.entries);
  files.details = std::move(scratch_.details);
  files.order = std::move(scratch_.files);
  scratch_.names = {};
  scratch_.entries = {};
  scratch_.details = {};
  scratch_.files = {};
}

void DirectoryReader::Reading::add_subdirectories(const std::shared_ptr<const OpenDirectory>& dir,
                                                  std::int64_t self_mtime) {
  std::shared_ptr<const ParentDirectory> parent;
  for (std::size_t k = 0; k < scratch_.dirs.size(); ++k) {
    const scan_names::Entry& e = scratch_.entries[scratch_.dirs[k]];
    if (e.other_file_system && !settings_.cross_filesystems) continue;
    if (!parent) {
      parent = std::make_shared<const ParentDirectory>(
          ParentDirectory{.directory = dir, .location = location_, .mtime = self_mtime});
    }
    DirectoryPlace& place = block_.subdirectories.emplace_back();
    place.parent = parent;
    place.name = e.name;
    place.written = scan_names::written_name(scratch_.written_of[k], scratch_.written);
    place.mtime = e.mtime;
    place.size_hint = e.size;
    const std::size_t separator = location_.ends_with('\\') ? 0 : 1;
    place.too_long =
        location_.size() + separator + place.written.size() > scan_listing::MaxLocationLength;
  }
}

}  // namespace scan_walk
