#include "commands/growth_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "commands/growth_format.h"
#include "commands/whole_file.h"
#include "cp437/listing_text.h"
#include "listing/listing_check.h"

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

GrowthOutcome trouble(std::string error) {
  GrowthOutcome outcome;
  outcome.error = std::move(error);
  return outcome;
}

std::string decoded(const std::string& location) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(location.data());
  return cp437::listing_text_to_utf8({bytes, location.size()});
}

std::string failure_line(const GrowthFailure& failure, const GrowthCommand& command) {
  const std::string& file = failure.file == GrowthFile::Older ? command.older : command.newer;
  switch (failure.kind) {
    case GrowthFailure::Kind::OutOfOrder:
      return file + ": locations out of order: " + decoded(failure.location) + " comes after " +
             decoded(failure.after);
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
  for (const auto& [input, name] :
       {std::pair{&*older, &command.older}, {&*newer, &command.newer}}) {
    const listing::ListingCheck check = listing::check_listing(input->file.fd());
    if (check.verdict == listing::ListingVerdict::Unreadable) {
      return trouble(*name + ": read error: " + std::strerror(check.error));
    }
    if (!check.is_listing()) {
      return trouble(*name + ": not a listing (" + std::string(listing::describe(check.verdict)) +
                     ")");
    }
  }

  GrowthOutcome outcome;
  outcome.growth = measure_growth(older->file.fd(), newer->file.fd(), command.options);
  if (outcome.growth.failure) return trouble(failure_line(*outcome.growth.failure, command));
  std::string text = command.format == GrowthFormat::Json ? growth_json_lines(outcome.growth.rows)
                                                          : growth_table(outcome.growth.rows);
  if (command.output == "-") {
    outcome.standard_output = std::move(text);
  } else {
    const std::array<InputFile, 2> inputs{InputFile{older->info, command.older},
                                          InputFile{newer->info, command.newer}};
    const std::string failed = write_whole_file(host_path(directory, command.output), text, inputs);
    if (!failed.empty()) return trouble(command.output + ": cannot be written: " + failed);
  }
  outcome.status = outcome.growth.drifted() ? GrowthStatus::Drifted : GrowthStatus::Nothing;
  return outcome;
}

}  // namespace commands
