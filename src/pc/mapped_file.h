// A regular file read through a mapping of the bytes it held when it was opened: each DOS read
// is a copy out of the file's pages. The pages behind the reader are let go as it goes, so
// that memory stays about a megabyte however large the file is.
//
// A file cut short while it is mapped has no page where its bytes were, and a read there
// would end the program with SIGBUS. A copy instead gives up and says that the file was cut
// short, which the reader reports as a read error; a bus error anywhere else ends the program
// as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace pc {

class MappedFile {
 public:
  // The first `size` bytes of the regular file `fd`; nothing where the file cannot be mapped
  // (not a regular file, empty, or refused by the system), and it is then read as before.
  static std::unique_ptr<MappedFile> map(int fd, std::uint64_t size);
  // Made by map() alone: only it can make the key.
  class Key {
    friend class MappedFile;
    Key() = default;
  };
  MappedFile(Key, std::span<const std::uint8_t> bytes);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::uint64_t size() const { return bytes_.size(); }

  // Copies the bytes from `offset` on (up to the mapping's end) into the start of `to`: how
  // many; nothing when the file no longer held some of them, having been cut short while it
  // was read.
  std::optional<std::size_t> copy(std::uint64_t offset, std::span<std::uint8_t> to);

 private:
  std::span<const std::uint8_t> bytes_;
  std::uint64_t kept_from_ = 0;  // the pages before this offset were let go
};

}  // namespace pc
