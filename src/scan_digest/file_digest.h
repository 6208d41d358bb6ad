// The content digest of one listed file: the first 64 bits of its SHA-256, as 16 lower-case
// hexadecimal digits. The content read is checked to be the very file that was listed, at the
// size and modification time the listing shows, so a line never pairs one file's details with
// another state's digest.
#pragma once

#include <sys/types.h>
#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <span>
#include <string_view>
#include <vector>

#include "cp437/listing_fields.h"

// OpenSSL's digest types, declared here so that users of this header need not include OpenSSL.
struct evp_md_st;
struct evp_md_ctx_st;

namespace scan_digest {

using DigestText = std::array<char, cp437::DigestDigits>;

// What the listing recorded of a regular file or a symbolic link.
struct ListedFile {
  dev_t device = 0;
  ino_t inode = 0;
  std::uint64_t size = 0;
  timespec mtime{};
  bool symbolic_link = false;  // digest of the link's target name, not of what it points to
};

struct DigestOutcome {
  enum class Status : std::uint8_t {
    Done,
    Unreadable,  // `error` tells why
    Changed,     // not the file listed, or it changed while being read
  };
  Status status = Status::Done;
  int error = 0;
  DigestText text{};
};

// One per thread: OpenSSL's context and a read buffer, reused from file to file.
class FileHasher {
 public:
  FileHasher();
  FileHasher(const FileHasher&) = delete;
  FileHasher& operator=(const FileHasher&) = delete;
  ~FileHasher();

  // Reads `name` in the directory `directory_fd` without following a link or blocking on a
  // special file. Adds the bytes read to `hashed` as it goes and gives up early (Unreadable,
  // ECANCELED) once `cancelled` is set.
  DigestOutcome digest(int directory_fd, const char* name, const ListedFile& listed,
                       std::atomic<std::uint64_t>& hashed, const std::atomic<bool>& cancelled);

  DigestText digest_of(std::span<const unsigned char> bytes);

 private:
  bool start();
  bool add(std::span<const unsigned char> bytes);
  bool finish(DigestText& text);
  DigestOutcome digest_regular(int directory_fd, const char* name, const ListedFile& listed,
                               std::atomic<std::uint64_t>& hashed,
                               const std::atomic<bool>& cancelled);
  DigestOutcome digest_link(int directory_fd, const char* name, const ListedFile& listed);

  evp_md_st* md_ = nullptr;
  evp_md_ctx_st* context_ = nullptr;
  std::vector<unsigned char> buffer_;
};

}  // namespace scan_digest
