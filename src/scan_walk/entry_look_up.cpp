#include "scan_walk/entry_look_up.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>

namespace scan_walk {
namespace {

// Names looked up by one thread at a time in a large directory.
constexpr std::size_t Chunk = 256;

struct LookUp {
  LookUpPlace place;
  const char* names;
  std::span<const FoundName> found;
  std::span<scan_names::Entry> entries;
  std::span<scan_names::EntryDetails> details;
  std::span<int> errors;
  std::atomic<std::uint64_t>& progress;

  void run(std::size_t begin, std::size_t end) const {
    for (std::size_t i = begin; i < end; ++i) {
      const char* name = names + found[i].offset;
      struct stat st {};
      if (::fstatat(place.fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        errors[i] = errno;
        continue;
      }
      errors[i] = 0;
      scan_names::Entry& e = entries[i];
      e = scan_names::Entry{};
      e.name = std::string_view(name, found[i].length);
      // Made here, on every thread looking up, rather than by the one that gives out the keys.
      e.key = scan_names::natural_key(e.name);
      e.mtime = static_cast<std::int64_t>(st.st_mtime);
      e.other_file_system = st.st_dev != place.device;
      e.kind = S_ISDIR(st.st_mode)                          ? scan_names::EntryKind::Directory
               : S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) ? scan_names::EntryKind::File
                                                            : scan_names::EntryKind::Special;
      // Regular files and symbolic links (the link itself) have a size, other special files
      // none; a directory's tells roughly how large it is.
      if (e.kind != scan_names::EntryKind::Special) e.size = static_cast<std::uint64_t>(st.st_size);
      if (!details.empty()) {
        details[i] = {.device = st.st_dev,
                      .inode = st.st_ino,
                      .mtime_nsec = static_cast<std::uint32_t>(st.st_mtim.tv_nsec),
                      .mode = st.st_mode,
                      .uid = st.st_uid,
                      .gid = st.st_gid};
      }
    }
    progress.fetch_add(end - begin, std::memory_order_relaxed);
  }
};

}  // namespace

// The chunks of one look-up, taken in turn by the threads that share it. A helper that comes
// after the last chunk is taken touches nothing but this.
class LookUpAhead::Shared {
 public:
  Shared(const LookUp& look_up, std::size_t count)
      : look_up_(look_up), count_(count), chunks_((count + Chunk - 1) / Chunk) {}

  // Looks up chunks until none is left to take.
  void work() {
    for (;;) {
      const std::size_t chunk = next_.fetch_add(1, std::memory_order_relaxed);
      if (chunk >= chunks_) return;
      look_up_.run(chunk * Chunk, std::min(count_, (chunk + 1) * Chunk));
      const std::lock_guard lock(mutex_);
      if (++done_ == chunks_) all_done_.notify_all();
    }
  }
  // Until every chunk is looked up: each one taken is being looked up by a running thread.
  void wait() {
    std::unique_lock lock(mutex_);
    all_done_.wait(lock, [this] { return done_ == chunks_; });
  }
  std::size_t chunks() const { return chunks_; }

 private:
  const LookUp look_up_;
  const std::size_t count_;
  const std::size_t chunks_;
  std::atomic<std::size_t> next_{0};
  std::mutex mutex_;
  std::condition_variable all_done_;
  std::size_t done_ = 0;
};

void LookUpAhead::start(const char* names, std::span<const FoundName> found,
                        std::span<scan_names::Entry> entries,
                        std::span<scan_names::EntryDetails> details, std::span<int> errors,
                        std::size_t begin) {
  const std::size_t count = found.size() - begin;
  const LookUp look_up{.place = place_,
                       .names = names,
                       .found = found.subspan(begin),
                       .entries = entries.subspan(begin),
                       .details = details.empty() ? details : details.subspan(begin),
                       .errors = errors.subspan(begin),
                       .progress = progress_};
  if (count < 2 * Chunk) {
    look_up.run(0, count);
    return;
  }
  started_.reserve(started_.size() + 1);  // so that a look-up started is always waited for
  const auto shared = std::make_shared<Shared>(look_up, count);
  started_.push_back(shared);
  try {
    for (std::size_t i = 0; i < std::min(shared->chunks(), pool_.size()); ++i) {
      pool_.submit([shared](std::size_t) { shared->work(); }, WorkPool::Urgency::Urgent);
    }
  } catch (const std::bad_alloc&) {
    // Fewer helpers, or none: wait() looks up what they do not.
  }
}

void LookUpAhead::wait() {
  for (const std::shared_ptr<Shared>& shared : started_) {
    shared->work();
    shared->wait();
  }
  started_.clear();
}

}  // namespace scan_walk
