#include "commands/create_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>

#include "commands/no_keys.h"
#include "commands/run_trouble.h"
#include "commands/unattended.h"
#include "data_area/file_state.h"
#include "listing/listing_check.h"
#include "listing/reference_name.h"

namespace commands {
namespace {

std::string reference_name(unsigned number) {
  return "DD" + std::to_string(number) + ".REF";
}

// Whether anything at all, of any kind, stands under the name on the drive.
bool taken(const pc::Dos& dos, const std::string& name) {
  const auto path = dos.host_path(name);
  struct stat info {};
  return path && ::lstat(path->c_str(), &info) == 0;
}

std::optional<std::uint16_t> lowest_free_number(const pc::Dos& dos) {
  for (unsigned number = 1; number <= listing::HighestReferenceNumber; ++number) {
    if (!taken(dos, reference_name(number))) return static_cast<std::uint16_t>(number);
  }
  return std::nullopt;
}

// A file the dialog would ask about replacing: one the virtual DOS can open. Only then may -f
// replace the name; a reference made there meanwhile by another create is not replaced.
bool replaceable(pc::Dos& dos, const std::string& name) {
  const auto opened = dos.open(name, 0);
  if (!opened) return false;
  (void)dos.close(opened.value);
  return true;
}

// Why the listing was refused, looked at again on the host file for the message.
std::string why_no_listing(const pc::Dos& dos) {
  const auto path = dos.host_path(data_area::ListingName);
  const pc::HostFile opened = path ? pc::open_regular(*path, O_RDONLY) : pc::HostFile{};
  if (opened.fd < 0) return "not a listing";
  const listing::ListingCheck check = listing::check_listing(opened.fd);
  ::close(opened.fd);
  if (check.is_listing()) return "not a listing when it was read";
  return "not a listing (" + std::string(listing::describe(check.verdict)) + ")";
}

}  // namespace

CreateOutcome create_reference(const CreateCommand& command, const Context& context) {
  CreateOutcome outcome;
  NoKeys frontend;
  pc::Pc pc(frontend, context.pc);
  pc.dos.faults() = context.faults;
  const auto number = command.number ? command.number : lowest_free_number(pc.dos);
  if (!number) {
    outcome.trouble = Trouble{{}, "every name from DD1.REF to DD65535.REF is taken"};
    return outcome;
  }
  outcome.reference = reference_name(*number);
  if (!command.replace && taken(pc.dos, outcome.reference)) {
    outcome.trouble = Trouble{outcome.reference, "exists already (-f replaces it)"};
    return outcome;
  }
  // Without -n, a number that another create takes meanwhile moves this one on.
  const CreateResult result = create_unattended(
      pc, *number, command.replace && replaceable(pc.dos, outcome.reference), !command.number);
  if (result.ending == Ending::NotAListing) {
    outcome.trouble = Trouble{std::string(data_area::ListingName),
                              why_no_listing(pc.dos) + "; it is kept, and no reference was made"};
    return outcome;
  }
  if (const auto& failure = pc.dos.last_failure(); result.ending == Ending::Failed && failure &&
                                                   failure->call == pc::DosCall::Rename &&
                                                   failure->error == pc::dos_error::FileExists) {
    outcome.trouble =
        Trouble{outcome.reference, "made meanwhile by another create (-f replaces it)"};
    return outcome;
  }
  if (result.ending != Ending::Completed) {
    // The listing and the reference are both read and written under their own names.
    std::array<ReadFile, 1> reading{};
    std::size_t count = 0;
    if (const auto listing = pc.dos.file_info(data_area::ListingName)) {
      reading[count++] = ReadFile{listing.value, std::string(data_area::ListingName)};
    }
    outcome.trouble = run_trouble(result.ending, pc.dos, {}, std::span(reading).first(count));
    return outcome;
  }
  outcome.status = ExitNothing;
  outcome.reference = reference_name(result.number);
  outcome.listing_deleted = result.listing_deleted;
  return outcome;
}

int run_create(const CreateCommand& command, const Context& context) {
  const CreateOutcome outcome = create_reference(command, context);
  if (outcome.trouble) {
    complain(context, outcome.trouble->message());
    return outcome.status;
  }
  (void)pc::write_all(context.output, outcome.reference + "\n");
  if (!outcome.listing_deleted) {
    complain(context, std::string(data_area::ListingName) + " could not be deleted");
  }
  return outcome.status;
}

}  // namespace commands
