#include "commands/growth_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <string_view>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "commands/growth_format.h"
#include "commands/whole_file.h"
#include "cp437/listing_text.h"

namespace commands {
namespace {

std::string host_path(const std::string& directory, const std::string& given) {
  if (given.starts_with('/') || directory.empty()) return given;
  return directory + "/" + given;
}

// A host descriptor, closed unless it is handed on.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

struct Input {
  Descriptor file;
  pc::FileInfo info;
};

// A regular file (links followed), opened without blocking on whatever else stands there.
std::optional<Input> open_input(const std::string& path, std::string& why) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (file.fd() < 0 || ::fstat(file.fd(), &info) != 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  if (S_ISDIR(info.st_mode)) {
    why = std::strerror(EISDIR);
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    why = "not a regular file";
    return std::nullopt;
  }
  return Input{std::move(file), pc::info_of(info)};
}

// Whether the file's first 64 KiB hold a location heading: a line ended by LF that begins
// `Directory of `, a drive letter, `:` and `\`. Read without moving the descriptor.
bool is_listing(int fd) {
  constexpr std::size_t Looked = 64 * 1024;
  constexpr std::string_view Heading = "Directory of ";
  std::string head(Looked, '\0');
  std::size_t got = 0;
  while (got < Looked) {
    const ssize_t n = ::pread(fd, head.data() + got, Looked - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  head.resize(got);
  for (std::size_t line = 0; line < head.size();) {
    const std::size_t lf = head.find('\n', line);
    if (lf == std::string::npos) break;
    const std::string_view text(head.data() + line, lf - line);
    if (text.size() >= Heading.size() + 3 && text.starts_with(Heading) &&
        std::isalpha(static_cast<unsigned char>(text[Heading.size()])) &&
        text[Heading.size() + 1] == ':' && text[Heading.size() + 2] == '\\') {
      return true;
    }
    line = lf + 1;
  }
  return false;
}

GrowthOutcome trouble(std::string error) {
  GrowthOutcome outcome;
  outcome.error = std::move(error);
  return outcome;
}

std::string failure_line(const GrowthFailure& failure, const GrowthCommand& command) {
  const std::string& file = failure.file == GrowthFile::Older ? command.older : command.newer;
  switch (failure.kind) {
    case GrowthFailure::Kind::OutOfOrder: {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(failure.location.data());
      return file + ": the locations are out of order at " +
             cp437::listing_text_to_utf8({bytes, failure.location.size()});
    }
    case GrowthFailure::Kind::Read:
      break;
  }
  return file + ": read error: " + std::strerror(failure.error);
}

}  // namespace

GrowthOutcome run_growth(const GrowthCommand& command, const std::string& directory) {
  std::string why;
  auto older = open_input(host_path(directory, command.older), why);
  if (!older) return trouble(command.older + ": " + why);
  auto newer = open_input(host_path(directory, command.newer), why);
  if (!newer) return trouble(command.newer + ": " + why);
  for (const auto& [input, name] : {std::pair{&*older, &command.older}, {&*newer, &command.newer}}) {
    if (!is_listing(input->file.fd())) return trouble(*name + ": not a listing or reference file");
  }

  GrowthOutcome outcome;
  outcome.growth = measure_growth(older->file.fd(), newer->file.fd(), command.options);
  if (outcome.growth.failure) return trouble(failure_line(*outcome.growth.failure, command));
  std::string text = command.format == GrowthFormat::Json ? growth_json_lines(outcome.growth.rows)
                                                          : growth_table(outcome.growth.rows);
  if (command.output == "-") {
    outcome.standard_output = std::move(text);
  } else {
    const std::array<pc::FileInfo, 2> inputs{older->info, newer->info};
    const std::string failed =
        write_whole_file(host_path(directory, command.output), text, inputs);
    if (!failed.empty()) return trouble(command.output + ": cannot be written: " + failed);
  }
  outcome.status = outcome.growth.drifted() ? GrowthStatus::Drifted : GrowthStatus::Nothing;
  return outcome;
}

}  // namespace commands
