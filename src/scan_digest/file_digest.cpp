#include "scan_digest/file_digest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <stdexcept>

namespace scan_digest {
namespace {

constexpr std::size_t ReadSize = 256 * 1024;

using Status = DigestOutcome::Status;

DigestOutcome failed(Status status, int error = 0) {
  DigestOutcome outcome;
  outcome.status = status;
  outcome.error = error;
  return outcome;
}

bool same_time(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The file open now is the one listed, in the state the listing shows.
bool is_as_listed(const struct stat& st, const ListedFile& listed) {
  return st.st_dev == listed.device && st.st_ino == listed.inode &&
         static_cast<std::uint64_t>(st.st_size) == listed.size &&
         same_time(st.st_mtim, listed.mtime);
}

class FdCloser {
 public:
  explicit FdCloser(int fd) : fd_(fd) {}
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;
  ~FdCloser() { ::close(fd_); }

 private:
  int fd_;
};

}  // namespace

FileHasher::FileHasher() : buffer_(ReadSize) {
  // Fetched once: looking the algorithm up at every file would cost more than hashing a small
  // one.
  md_ = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  context_ = EVP_MD_CTX_new();
  if (md_ == nullptr || context_ == nullptr) {
    EVP_MD_CTX_free(context_);
    EVP_MD_free(md_);
    throw std::runtime_error("SHA-256 is not available from OpenSSL");
  }
}

FileHasher::~FileHasher() {
  EVP_MD_CTX_free(context_);
  EVP_MD_free(md_);
}

bool FileHasher::start() {
  return EVP_DigestInit_ex2(context_, md_, nullptr) == 1;
}

bool FileHasher::add(std::span<const unsigned char> bytes) {
  return EVP_DigestUpdate(context_, bytes.data(), bytes.size()) == 1;
}

bool FileHasher::finish(DigestText& text) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::array<unsigned char, EVP_MAX_MD_SIZE> sum{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_, sum.data(), &length) != 1 || length < cp437::DigestDigits / 2) {
    return false;
  }
  for (std::size_t i = 0; i < cp437::DigestDigits / 2; ++i) {
    text[2 * i] = Hex[sum[i] >> 4];
    text[2 * i + 1] = Hex[sum[i] & 0xF];
  }
  return true;
}

DigestText FileHasher::digest_of(std::span<const unsigned char> bytes) {
  DigestText text{};
  if (!start() || !add(bytes) || !finish(text)) throw std::runtime_error("SHA-256 failed");
  return text;
}

DigestOutcome FileHasher::digest(int directory_fd, const char* name, const ListedFile& listed,
                                 std::atomic<std::uint64_t>& hashed,
                                 const std::atomic<bool>& cancelled) {
  if (cancelled) return failed(Status::Unreadable, ECANCELED);
  return listed.symbolic_link ? digest_link(directory_fd, name, listed)
                              : digest_regular(directory_fd, name, listed, hashed, cancelled);
}

DigestOutcome FileHasher::digest_regular(int directory_fd, const char* name,
                                         const ListedFile& listed,
                                         std::atomic<std::uint64_t>& hashed,
                                         const std::atomic<bool>& cancelled) {
  DigestOutcome outcome;
  if (listed.size == 0) {
    // Nothing to read; files of special file systems that show size 0 are not read either.
    outcome.text = digest_of({});
    return outcome;
  }
  const int fd =
      ::openat(directory_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A link (ELOOP) or a socket (ENXIO) has taken the file's place.
    if (errno == ELOOP || errno == ENXIO) return failed(Status::Changed);
    return failed(Status::Unreadable, errno);
  }
  FdCloser closer(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failed(Status::Unreadable, errno);
  if (!S_ISREG(st.st_mode) || !is_as_listed(st, listed)) return failed(Status::Changed);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

  if (!start()) return failed(Status::Unreadable, EIO);
  std::uint64_t total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer_.data(), buffer_.size());
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return failed(Status::Unreadable, errno);
    }
    if (!add({buffer_.data(), static_cast<std::size_t>(n)})) {
      return failed(Status::Unreadable, EIO);
    }
    total += static_cast<std::uint64_t>(n);
    hashed.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
    if (cancelled) return failed(Status::Unreadable, ECANCELED);
  }
  // Written to while being read: the digest belongs to no state the listing shows.
  if (::fstat(fd, &st) != 0) return failed(Status::Unreadable, errno);
  if (total != listed.size || !is_as_listed(st, listed)) return failed(Status::Changed);
  if (!finish(outcome.text)) return failed(Status::Unreadable, EIO);
  return outcome;
}

DigestOutcome FileHasher::digest_link(int directory_fd, const char* name,
                                      const ListedFile& listed) {
  // Opened as a path, the link itself can be checked before its target name is read from it.
  const int fd = ::openat(directory_fd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return failed(Status::Unreadable, errno);
  FdCloser closer(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failed(Status::Unreadable, errno);
  if (!S_ISLNK(st.st_mode) || !is_as_listed(st, listed)) return failed(Status::Changed);
  // A link never changes in place, so what is read is what was listed.
  const ssize_t n = ::readlinkat(fd, "", reinterpret_cast<char*>(buffer_.data()), buffer_.size());
  if (n < 0) return failed(Status::Unreadable, errno);
  if (static_cast<std::size_t>(n) == buffer_.size()) {
    return failed(Status::Unreadable, ENAMETOOLONG);
  }
  DigestOutcome outcome;
  outcome.text = digest_of({buffer_.data(), static_cast<std::size_t>(n)});
  return outcome;
}

}  // namespace scan_digest
