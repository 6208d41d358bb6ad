#include "scan_listing/previous_snapshot.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <memory>

#include "cp437/listing_fields.h"
#include "scan_listing/listing_file.h"
#include "scan_listing/listing_lines.h"
#include "scan_names/snapshot_names.h"

namespace scan_listing {
namespace {

constexpr std::size_t ReadPiece = 1 << 20;
constexpr std::size_t LocationColumn = HeadingPrefix.size();
// The date's columns in listing and reference lines alike; the time follows.
constexpr std::size_t DateColumn = 27;
constexpr std::size_t DateWidth = 8;
constexpr std::size_t DirMarkFirst = 13;
constexpr std::size_t DirMarkWidth = 6;
// A reference keeps a listing's line one column shorter: its time takes six columns.
constexpr std::size_t ShortestCutLine = MaxLineLength - 1;

std::uint64_t hash_of(std::string_view text) {
  return std::hash<std::string_view>{}(text);
}

std::string describe(const std::string& path, int error) {
  char buffer[256];
  return "cannot read the previous snapshot '" + path +
         "': " + ::strerror_r(error, buffer, sizeof buffer);
}

// Calls `line(text, offset)` for each line of the file between `start` and `end`, its LF and
// a CR before it taken off. Lines end at LF, as DRIFTDET's readers end them.
template <typename Line>
void for_each_line(int fd, const std::string& path, std::uint64_t start, std::uint64_t end,
                   std::string& buffer, Line&& line) {
  buffer.clear();
  std::uint64_t at = start;          // of the file, past what the buffer holds
  std::uint64_t line_start = start;  // of the file, where buffer[0] stands
  bool more = true;
  while (more) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(ReadPiece, end - at));
    std::size_t held = buffer.size();
    buffer.resize(held + want);
    ssize_t n = 0;
    do {
      n = want == 0 ? 0 : ::pread(fd, buffer.data() + held, want, static_cast<off_t>(at));
    } while (n < 0 && errno == EINTR);
    if (n < 0) throw FatalError(describe(path, errno));
    buffer.resize(held + static_cast<std::size_t>(n));
    at += static_cast<std::uint64_t>(n);
    more = n > 0;
    std::size_t from = 0;
    for (;;) {
      const std::size_t lf = buffer.find('\n', from);
      if (lf == std::string::npos) break;
      std::size_t stop = lf;
      if (stop > from && buffer[stop - 1] == '\r') --stop;
      line(std::string_view(buffer).substr(from, stop - from), line_start + from);
      from = lf + 1;
    }
    if (!more && from < buffer.size()) {  // a last line without LF
      std::string_view last = std::string_view(buffer).substr(from);
      if (last.ends_with('\r')) last.remove_suffix(1);
      line(last, line_start + from);
      from = buffer.size();
    }
    buffer.erase(0, from);
    line_start += from;
  }
}

// The kinds of line as DRIFTDET tells them apart.
bool is_heading(std::string_view line) {
  return line.size() > 1 && line[1] == 'i';
}

bool is_file_line(std::string_view line) {
  if (line.size() < scan_names::KeyWidth || is_heading(line)) return false;
  if (line[0] == ' ' || line[0] == '\0' || line[1] == 'o') return false;
  const std::string_view marks = line.substr(DirMarkFirst, DirMarkWidth);
  return marks.find('<') == std::string_view::npos;
}

// The long name a file line writes for its file: the text after the time and the optional
// digest and attributes fields; empty when there is none.
std::string_view long_name_of(std::string_view line) {
  std::size_t at = DateColumn + DateWidth;
  while (at < line.size() && line[at] == ' ') ++at;
  while (at < line.size() && line[at] != ' ') ++at;  // the time
  std::string_view rest = at + 1 < line.size() ? line.substr(at + 1) : std::string_view{};
  // A field ends at a blank or at the end of the line: a line without a long name ends in one.
  const auto skip_field = [&rest](auto&& is_field) {
    const std::size_t blank = rest.find(' ');
    if (!is_field(rest.substr(0, blank))) return;
    rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
  };
  // A digest, or "-" where a file had none; then the attributes.
  skip_field([](std::string_view t) { return cp437::is_digest_field(t) || t == "-"; });
  skip_field(cp437::is_attributes_field);
  return rest;
}

bool is_reference_name(std::string_view name) {
  if (!scan_names::is_snapshot_name(name)) return false;
  const auto key = scan_names::dos_83_key(name);
  return (*key)[0] == 'D' && (*key)[1] == 'D';
}

// The x of DDx.REF, where it is a number.
std::uint64_t reference_number(std::string_view name) {
  std::uint64_t number = 0;
  const std::string_view digits = name.substr(2, name.find('.') - 2);
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return number;
}

}  // namespace

PreviousSnapshot::PreviousSnapshot(std::string path) : path_(std::move(path)) {
  fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw FatalError(describe(path_, errno));
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    const int error = errno;
    ::close(fd_);
    throw FatalError(describe(path_, error));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd_);
    throw FatalError("cannot read the previous snapshot '" + path_ + "': not a regular file");
  }
  std::string buffer;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  try {
    for_each_line(fd_, path_, 0, size, buffer, [this](std::string_view line, std::uint64_t at) {
      if (!is_heading(line)) return;
      if (!sections_.empty()) sections_.back().end = at;
      const std::string_view location =
          line.size() > LocationColumn ? line.substr(LocationColumn) : std::string_view{};
      sections_.push_back({.hash = hash_of(location), .start = at, .end = UINT64_MAX});
    });
  } catch (...) {
    ::close(fd_);
    throw;
  }
  std::sort(sections_.begin(), sections_.end(), [](const Section& a, const Section& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.start < b.start;
  });
}

PreviousSnapshot::~PreviousSnapshot() {
  ::close(fd_);
}

void PreviousSnapshot::read_location(std::string_view location, scan_names::PreviousDirectory& into,
                                     std::string& buffer) const {
  into.clear();
  const std::uint64_t hash = hash_of(location);
  auto it = std::lower_bound(sections_.begin(), sections_.end(), hash,
                             [](const Section& s, std::uint64_t h) { return s.hash < h; });
  std::string dotted;
  for (; it != sections_.end() && it->hash == hash; ++it) {
    bool first = true;
    bool same = false;
    for_each_line(
        fd_, path_, it->start, it->end, buffer, [&](std::string_view line, std::uint64_t) {
          if (first) {  // the heading: a location of the same hash may be another
            first = false;
            same = line.size() >= LocationColumn && line.substr(LocationColumn) == location;
            return;
          }
          if (!same || !is_file_line(line)) return;
          scan_names::ShortKey key;
          std::copy_n(line.begin(), scan_names::KeyWidth, key.begin());
          const std::string_view long_name = long_name_of(line);
          if (long_name.empty())
            dotted = scan_names::dotted_83_name(line.substr(0, scan_names::KeyWidth));
          into.add(key, long_name.empty() ? std::string_view(dotted) : long_name,
                   line.size() >= ShortestCutLine, !long_name.empty());
        });
  }
  into.seal();
}

std::optional<std::string> newest_reference(const std::string& directory) {
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return std::nullopt;
  const std::unique_ptr<DIR, int (*)(DIR*)> closer(dir, ::closedir);
  std::optional<std::string> newest;
  timespec newest_time{};
  std::uint64_t newest_number = 0;
  while (const dirent* d = ::readdir(dir)) {
    const std::string_view name = d->d_name;
    if (!is_reference_name(name)) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), d->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    const std::uint64_t number = reference_number(name);
    const timespec t = st.st_mtim;
    const bool later = !newest || t.tv_sec > newest_time.tv_sec ||
                       (t.tv_sec == newest_time.tv_sec &&
                        (t.tv_nsec > newest_time.tv_nsec ||
                         (t.tv_nsec == newest_time.tv_nsec && number > newest_number)));
    if (!later) continue;
    newest = (directory == "." ? std::string() : directory + "/") + std::string(name);
    newest_time = t;
    newest_number = number;
  }
  return newest;
}

}  // namespace scan_listing
