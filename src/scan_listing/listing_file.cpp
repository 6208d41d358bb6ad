#include "scan_listing/listing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/replacing_file.h"
#include "pc/write_all.h"

namespace scan_listing {

std::string directory_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

namespace {

std::string_view base_name(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string_view(path)
                                    : std::string_view(path).substr(slash + 1);
}

std::string describe(std::string_view what, const std::string& path, int error) {
  return std::string(what) + " '" + path + "': " + std::strerror(error);
}

// An existing listing is replaced only when it is a regular file that may be written: a
// rename would put a regular file in place of a link, a FIFO or a device node, and a read-only
// file is there to be kept.
void check_replaceable(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return;
    throw FatalError(describe("cannot use", path, errno));
  }
  const char* refusal = S_ISDIR(st.st_mode)           ? "it is a directory"
                        : S_ISLNK(st.st_mode)         ? "it is a symbolic link"
                        : !S_ISREG(st.st_mode)        ? "it is not a regular file"
                        : (st.st_mode & S_IWUSR) == 0 ? "it is read-only"
                                                      : nullptr;
  if (refusal != nullptr) throw FatalError("cannot replace '" + path + "': " + refusal);
}

void flush_directory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // The listing is in place; a directory that cannot be flushed does not undo that.
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

ListingFile::ListingFile(std::string final_path) : final_path_(std::move(final_path)) {
  buffer_.reserve(FlushSize + 4096);
  if (to_stdout()) {
    fd_ = STDOUT_FILENO;
    return;
  }
  const std::string dir = directory_of(final_path_);
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) throw FatalError(describe("cannot use directory", dir, errno));
  dir_device_ = st.st_dev;
  dir_inode_ = st.st_ino;
  check_replaceable(final_path_);

  // A temporary that an earlier scan left when it was killed holds nobody's lock: it goes.
  const std::string_view name = base_name(final_path_);
  pc::remove_stale_temporaries(dir,
                               [&](std::string_view final_name) { return final_name == name; });
  // Held under its lock while it is written, as DRIFTDET's whole files are.
  fd_ = pc::create_temporary(final_path_, 0666, temp_path_);
  if (fd_ < 0) throw FatalError(describe("cannot create a file in", dir, errno));
}

ListingFile::~ListingFile() {
  if (fd_ >= 0 && !to_stdout()) ::close(fd_);
  abandon();
}

std::string_view ListingFile::final_name() const {
  return base_name(final_path_);
}
std::string_view ListingFile::temp_name() const {
  return base_name(temp_path_);
}

void ListingFile::flush() {
  const pc::Written written = pc::write_all(fd_, buffer_.data(), buffer_.size());
  if (!written) {
    throw FatalError(
        describe("cannot write", to_stdout() ? "standard output" : temp_path_, written.error));
  }
  buffer_.clear();
}

void ListingFile::commit() {
  flush();
  if (to_stdout()) {
    committed_ = true;
    return;
  }
  if (::fsync(fd_) != 0) throw FatalError(describe("cannot write", temp_path_, errno));
  // The copy keeps the temporary locked until it is renamed, so that another scan's clean-up
  // never takes it for a leftover.
  const int locked = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  const int fd = fd_;
  fd_ = locked;
  if (locked < 0) throw FatalError(describe("cannot write", temp_path_, errno));
  if (::close(fd) != 0) throw FatalError(describe("cannot write", temp_path_, errno));
  std::lock_guard lock(state_mutex_);
  if (removed_) throw FatalError("interrupted");
  // Looked at again: something else may have taken the name while the tree was scanned.
  check_replaceable(final_path_);
  if (::rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
    throw FatalError(describe("cannot rename the listing to", final_path_, errno));
  }
  committed_ = true;
  flush_directory(directory_of(final_path_));
}

void ListingFile::abandon() {
  std::lock_guard lock(state_mutex_);
  if (committed_ || removed_ || temp_path_.empty()) return;
  ::unlink(temp_path_.c_str());
  removed_ = true;
}

}  // namespace scan_listing
