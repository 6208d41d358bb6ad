/*
 * Turns the way a run ended into one file and one reason. Endings that explain themselves are
 * answered first, without a file; the others rest on the virtual DOS's last failure, whose name is
 * matched to a file the user knows and whose call picks the wording.
 */
#include "commands/run_trouble.h"

#include <cerrno>
#include <cstring>

#include "pc/dos_names.h"

namespace commands {
namespace {

std::string host_reason(int host_error) {
  // A failure recorded with host error 0 is worded as EIO, because the text for 0 would describe
  // success.
  return std::strerror(host_error != 0 ? host_error : EIO);
}

}  // namespace

Trouble run_trouble(Ending ending, const pc::Dos& dos, std::span<const NamedFile> named,
                    std::span<const ReadFile> reading) {
  switch (ending) {
    case Ending::NoMemory:
      return {{}, "not enough memory"};
    case Ending::TableOverflow:
      return {{}, "the run stopped at \"Over 4,500 (apx) files in a dir.\""};
    case Ending::Completed:
    case Ending::Failed:
    case Ending::NotAListing:
    case Ending::OutOfOrder:
      break;
  }
  const auto& failure = dos.last_failure();
  if (!failure) return {{}, "the run stopped at a question it cannot answer"};
  NamedFile file{failure->name, failure->name, dos.host_path(failure->name).value_or("")};
  // Upper-casing both sides makes a.lst match A.LST; if several entries match, the last one wins.
  for (const NamedFile& known : named) {
    if (pc::upper_case(known.dos_name) == pc::upper_case(failure->name)) file = known;
  }
  std::string reason;
  switch (failure->call) {
    case pc::DosCall::Open:
      // The cause is sought from the host path, not from the recorded host error; an empty answer
      // gets the general wording. Create does the same with "access denied".
      reason = why_not_readable(file.path);
      if (reason.empty()) reason = "cannot be opened";
      break;
    case pc::DosCall::Create:
      reason = why_not_writable(file.path, reading);
      reason = "cannot be written: " + (reason.empty() ? "access denied" : reason);
      break;
    case pc::DosCall::Read:
      reason = "read error: " + host_reason(failure->host_error);
      break;
    case pc::DosCall::Write:
      reason = "write error: " + host_reason(failure->host_error);
      break;
    case pc::DosCall::Commit:
      reason = "could not be put on the disk: " + host_reason(failure->host_error);
      break;
    case pc::DosCall::Close:
      reason = "error on closing: " + host_reason(failure->host_error);
      break;
    case pc::DosCall::Delete:
    case pc::DosCall::Rename:
      reason = "could not be changed: " + host_reason(failure->host_error);
      break;
  }
  return {file.shown, reason};
}

}  // namespace commands
