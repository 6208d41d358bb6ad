#include "commands/compare_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "commands/input_file.h"
#include "commands/item_output.h"
#include "commands/list_lines.h"
#include "commands/no_keys.h"
#include "commands/run_trouble.h"
#include "commands/unattended.h"
#include "commands/whole_file.h"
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
  std::optional<pc::ReplacingFile> created = create_output(context, given, reading, trouble);
  if (!created) return std::nullopt;
  pc::ReplacingFile whole = std::move(*created);
  const std::string path = whole.path();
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
std::string totals_line(data_area::CompareMode mode, bool locations_only, const Counts& counts) {
  switch (mode) {
    case data_area::CompareMode::Changed:
      return counted(counts.changed, "changed file");
    case data_area::CompareMode::Missing:
      if (locations_only) return counted(counts.locations, "missing location");
      return counted(counts.locations, "missing location") + ", " +
             counted(counts.files, "missing file");
    case data_area::CompareMode::New:
      break;
  }
  if (locations_only) return counted(counts.locations, "new location");
  return counted(counts.locations, "new location") + ", " + counted(counts.files, "new file");
}

std::string host_error(int error) {
  return std::strerror(error != 0 ? error : EIO);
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

  // The report is written by each run itself, as R writes it; json and list are written here
  // from the items the runs hand on, never from the screen.
  const bool formatted = command.format != Format::Report;
  ItemOutput output(command.format, report->file.fd);
  ItemHook hook = items;
  if (formatted) {
    hook = [&](const compare::ReportedItem& item) {
      output.add(item);
      if (items) items(item);
    };
  }
  for (const data_area::CompareMode mode : runs_of(command)) {
    // Every run reads both files from their start; the descriptors of a file share its position.
    if (::lseek(older->file.fd, 0, SEEK_SET) < 0 || ::lseek(newer->file.fd, 0, SEEK_SET) < 0) {
      outcome.trouble = Trouble{{}, std::strerror(errno)};
      return outcome;
    }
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
    Descriptor report_copy(formatted ? -1 : ::fcntl(report->file.fd, F_DUPFD_CLOEXEC, 0));
    if (older_copy.fd < 0 || newer_copy.fd < 0 || (!formatted && report_copy.fd < 0)) {
      outcome.trouble = Trouble{{}, std::strerror(errno)};
      return outcome;
    }
    // Both inputs are read ahead, by one thread: the run's own thread then works on one while
    // the kernel copies the next blocks of both.
    pc.dos.attach(OlderName, older_copy.release(), {}, pc::Dos::Seen::AsWritten,
                  pc::Dos::Reading::Ahead);
    pc.dos.attach(NewerName, newer_copy.release(), {}, pc::Dos::Seen::AsWritten,
                  pc::Dos::Reading::Ahead);
    // A named report is put in place only after the run committed it.
    if (!formatted) {
      pc.dos.attach(ReportName, report_copy.release(), report->path,
                    report->whole ? pc::Dos::Seen::WhenCommitted : pc::Dos::Seen::AsWritten);
    }

    const ComparisonResult result = compare_unattended(
        pc, {mode, command.locations_only, OlderName, NewerName, formatted ? "" : ReportName},
        hook);
    progress.wipe();
    if (formatted && !output.flush()) {
      outcome.trouble = Trouble{report->shown, "write error: " + host_error(output.error())};
      return outcome;
    }
    if (result.ending == Ending::OutOfOrder) {
      const bool in_older = result.disorder.in_older;
      outcome.trouble =
          Trouble{in_older ? command.older : command.newer,
                  "locations out of order: " + text_for_people(result.disorder.location) +
                      " comes after " + text_for_people(result.disorder.after)};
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
    outcome.runs.push_back({mode, result.counts});
    outcome.counts.locations += result.counts.locations;
    outcome.counts.files += result.counts.files;
    outcome.counts.changed += result.counts.changed;
  }
  if (formatted && !output.finish()) {
    outcome.trouble = Trouble{report->shown, "write error: " + host_error(output.error())};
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
  outcome.status = outcome.counts.any() ? ExitFound : ExitNothing;
  return outcome;
}

int run_compare(const CompareCommand& command, const Context& context) {
  const CompareOutcome outcome = compare_files(command, context);
  // The totals of every run that completed, then what stopped the command.
  for (const RunCounts& run : outcome.runs) {
    complain(context, totals_line(run.mode, command.locations_only, run.counts));
  }
  if (outcome.trouble) complain(context, outcome.trouble->message());
  return outcome.status;
}

}  // namespace commands
