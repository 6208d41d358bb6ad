#include "commands/compare_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "commands/no_keys.h"
#include "commands/run_trouble.h"
#include "commands/unattended.h"
#include "listing/listing_check.h"
#include "listing/snapshot_name.h"
#include "pc/replacing_file.h"

namespace commands {
namespace {

// The names the program is given: bound to the files opened here, so that any host path, of
// any length and spelling, reaches the run unchanged.
constexpr const char* OlderName = "OLDER";
constexpr const char* NewerName = "NEWER";
constexpr const char* ReportName = "REPORT";

constexpr std::string_view StandardOutput = "standard output";

// A host descriptor that is closed unless it is handed on.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int fd_ = -1) : fd(fd_) {}
  Descriptor(Descriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  int release() { return std::exchange(fd, -1); }
};

struct Input {
  Descriptor file;
  ReadFile read;
  std::string path;
};

// Opened as the virtual DOS opens a file for reading: a regular file, links followed.
std::optional<Input> open_input(const Context& context, const std::string& given,
                                std::optional<Trouble>& trouble) {
  const std::string path = host_path(context, given);
  const pc::HostFile opened = pc::open_regular(path, O_RDONLY);
  struct stat info {};
  if (opened.fd < 0 || ::fstat(opened.fd, &info) != 0) {
    if (opened.fd >= 0) ::close(opened.fd);
    const std::string reason = why_not_readable(path);
    trouble = Trouble{given, reason.empty() ? "cannot be opened" : reason};
    return std::nullopt;
  }
  return Input{Descriptor(opened.fd), ReadFile{pc::info_of(info), given}, path};
}

// A file with no location heading near its start (a README, UTF-16 text, random bytes) would
// compare to nonsense: it is refused before anything is written.
std::optional<Trouble> no_listing(const Input& input) {
  const listing::ListingCheck check = listing::check_listing(input.file.fd);
  if (check.is_listing()) return std::nullopt;
  if (check.verdict == listing::ListingVerdict::Unreadable) {
    return Trouble{input.read.shown, "read error: " + std::string(std::strerror(check.error))};
  }
  return Trouble{input.read.shown,
                 "not a listing (" + std::string(listing::describe(check.verdict)) + ")"};
}

struct Report {
  Descriptor file;  // what the run writes to
  // A named report is written whole under a temporary name and put in place after the run.
  std::optional<pc::ReplacingFile> whole;
  std::string shown;
  std::string path;  // empty for standard output
};

// The report file, created (or emptied) here; standard output as it is.
std::optional<Report> open_report(const Context& context, const std::string& given,
                                  std::span<const ReadFile> reading,
                                  std::optional<Trouble>& trouble) {
  if (given == "-") {
    Descriptor out(::fcntl(context.output, F_DUPFD_CLOEXEC, 0));
    struct stat info {};
    if (out.fd < 0 || ::fstat(out.fd, &info) != 0) {
      trouble = Trouble{std::string(StandardOutput), std::strerror(errno)};
      return std::nullopt;
    }
    for (const ReadFile& file : reading) {
      if (pc::info_of(info).same_file(file.info)) {
        trouble = Trouble{std::string(StandardOutput),
                          "cannot be written: the same file as " + file.shown};
        return std::nullopt;
      }
    }
    return Report{std::move(out), std::nullopt, std::string(StandardOutput), {}};
  }
  const std::string path = host_path(context, given);
  const auto slash = path.find_last_of('/');
  const std::string name = path.substr(slash + 1);
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  // A report under a snapshot's name would be offered as a snapshot, or replace one.
  if (listing::is_snapshot_name(name)) {
    trouble = Trouble{given,
                      "cannot be written: a report never takes the name of a snapshot file "
                      "(DD*.REF, DIR_FILS.LST)"};
    return std::nullopt;
  }
  std::array<pc::FileInfo, 2> inputs{};
  for (std::size_t i = 0; i < reading.size() && i < inputs.size(); ++i) inputs[i] = reading[i].info;
  // What an earlier run of this report left when it was killed.
  pc::remove_stale_temporaries(folder,
                               [&](std::string_view final_name) { return final_name == name; });
  pc::ReplacingFile whole = pc::ReplacingFile::create(path, pc::Replacing::Allowed, inputs);
  if (whole.fd() < 0) {
    const std::string reason = why_not_writable(path, reading);
    trouble = Trouble{given, "cannot be written: " + (reason.empty() ? "access denied" : reason)};
    return std::nullopt;
  }
  Descriptor written(::fcntl(whole.fd(), F_DUPFD_CLOEXEC, 0));
  if (written.fd < 0) {
    trouble = Trouble{given, "cannot be written: " + std::string(std::strerror(errno))};
    return std::nullopt;
  }
  return Report{std::move(written), std::move(whole), given, path};
}

std::string counted(std::uint32_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The counts the totals page shows, in one line.
std::string totals_line(const CompareCommand& command, const Counts& counts) {
  switch (command.mode) {
    case compare::CompareMode::Changed:
      return counted(counts.changed, "changed file");
    case compare::CompareMode::Missing:
      if (command.locations_only) return counted(counts.locations, "missing location");
      return counted(counts.locations, "missing location") + ", " +
             counted(counts.files, "missing file");
    case compare::CompareMode::New:
      break;
  }
  if (command.locations_only) return counted(counts.locations, "new location");
  return counted(counts.locations, "new location") + ", " + counted(counts.files, "new file");
}

}  // namespace

CompareOutcome compare_files(const CompareCommand& command, const Context& context,
                             const ItemHook& items) {
  CompareOutcome outcome;
  auto older = open_input(context, command.older, outcome.trouble);
  if (!older) return outcome;
  auto newer = open_input(context, command.newer, outcome.trouble);
  if (!newer) return outcome;
  outcome.trouble = no_listing(*older);
  if (!outcome.trouble) outcome.trouble = no_listing(*newer);
  if (outcome.trouble) return outcome;
  const std::array<ReadFile, 2> reading{older->read, newer->read};
  auto report = open_report(context, command.report, reading, outcome.trouble);
  if (!report) return outcome;

  // Every handle of NEWER shares this descriptor's position: it tells how far the run is.
  const int watched = newer->file.fd;
  Progress progress(context.errors, ::isatty(context.errors) == 1, command.newer,
                    newer->read.info.size, [watched] {
                      const off_t at = ::lseek(watched, 0, SEEK_CUR);
                      return at < 0 ? std::uint64_t{0} : static_cast<std::uint64_t>(at);
                    });
  NoKeys frontend(&progress);
  pc::Pc pc(frontend, context.pc);
  pc.dos.faults() = context.faults;
  Descriptor older_copy(::fcntl(older->file.fd, F_DUPFD_CLOEXEC, 0));
  Descriptor newer_copy(::fcntl(newer->file.fd, F_DUPFD_CLOEXEC, 0));
  if (older_copy.fd < 0 || newer_copy.fd < 0) {
    outcome.trouble = Trouble{{}, std::strerror(errno)};
    return outcome;
  }
  pc.dos.attach(OlderName, older_copy.release());
  pc.dos.attach(NewerName, newer_copy.release());
  pc.dos.attach(ReportName, report->file.release(), report->path);

  const ComparisonResult result = compare_unattended(
      pc, {command.mode, command.locations_only, OlderName, NewerName, ReportName}, items);
  progress.wipe();
  if (result.ending == Ending::OutOfOrder) {
    const bool in_older = result.disorder.in_older;
    outcome.trouble = Trouble{in_older ? command.older : command.newer,
                              "locations out of order: " + result.disorder.location +
                                  " comes after " + result.disorder.after};
    return outcome;
  }
  if (result.ending != Ending::Completed) {
    const std::array<NamedFile, 3> named{
        NamedFile{OlderName, command.older, older->path},
        NamedFile{NewerName, command.newer, newer->path},
        NamedFile{ReportName, report->shown, report->path},
    };
    outcome.trouble = run_trouble(result.ending, pc.dos, named, reading);
    return outcome;
  }
  if (report->whole) {
    const pc::ReplacingFile::Placed placed = report->whole->put_in_place();
    if (!placed) {
      outcome.trouble = Trouble{
          report->shown, "could not be put in place: " + std::string(std::strerror(placed.error))};
      return outcome;
    }
  }
  outcome.counts = result.counts;
  outcome.status = result.counts.any() ? ExitFound : ExitNothing;
  return outcome;
}

int run_compare(const CompareCommand& command, const Context& context) {
  const CompareOutcome outcome = compare_files(command, context);
  complain(context,
           outcome.trouble ? outcome.trouble->message() : totals_line(command, outcome.counts));
  return outcome.status;
}

}  // namespace commands
