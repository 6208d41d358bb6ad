// A file a command reads: opened as the virtual DOS opens a file for reading (a regular file,
// links followed, nothing blocking on what else stands under the name), held by a descriptor
// that is closed unless it is handed on.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "commands/context.h"
#include "commands/file_checks.h"
#include "commands/outcome.h"

namespace commands {

struct Descriptor {
  int fd = -1;
  explicit Descriptor(int fd_ = -1) : fd(fd_) {}
  Descriptor(Descriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor();
  int release() { return std::exchange(fd, -1); }
};

struct Input {
  Descriptor file;
  ReadFile read;
  std::string path;  // on the host
};

// The file the user named `given`; none, with the trouble that names it, when it cannot be read.
std::optional<Input> open_input(const Context& context, const std::string& given,
                                std::optional<Trouble>& trouble);

// A file with no location heading near its start (a README, UTF-16 text, random bytes) would
// compare to nonsense: the trouble that refuses it, before anything is written.
std::optional<Trouble> no_listing(const Input& input);

}  // namespace commands
