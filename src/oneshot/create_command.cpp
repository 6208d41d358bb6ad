/*
 * Runs the C command with nobody at the keyboard. run_create settles on a number, queues the keys
 * that the command's questions will ask for, lets shell::create_unattended do the work, and turns
 * its result into an exit status and a message. The checks made beforehand go stale if another
 * create runs at the same time, so the result is examined for that case too.
 */
#include "oneshot/create_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>

#include "data_area/file_state.h"
#include "listing/listing_check.h"
#include "listing/reference_name.h"
#include "oneshot/failure_message.h"
#include "oneshot/frontend.h"
#include "shell/unattended.h"

namespace oneshot {
namespace {

std::string reference_name(unsigned number) {
  return "DD" + std::to_string(number) + ".REF";
}

// Whether anything at all, of any kind, stands under the name on the drive.
bool taken(const pc::Dos& dos, const std::string& name) {
  const auto path = dos.host_path(name);
  struct stat info {};
  // lstat does not follow links, so a link whose target is gone still takes the name. A name that
  // cannot be resolved to a host path counts as free.
  return path && ::lstat(path->c_str(), &info) == 0;
}

std::optional<std::uint16_t> lowest_free_number(const pc::Dos& dos) {
  // The counter is wider than the 16-bit result, so stepping past the highest number cannot wrap
  // to 0 and loop forever. With DD1.REF and DD2.REF present the result is 3.
  for (unsigned number = 1; number <= listing::HighestReferenceNumber; ++number) {
    if (!taken(dos, reference_name(number))) return static_cast<std::uint16_t>(number);
  }
  return std::nullopt;
}

}  // namespace

namespace {

// Why the listing was refused, looked at again on the host file for the message.
std::string why_no_listing(const pc::Dos& dos) {
  const auto path = dos.host_path(listing::ListingName);
  const pc::HostFile opened = path ? pc::open_regular(*path, O_RDONLY) : pc::HostFile{};
  if (opened.fd < 0) return "not a listing";
  const listing::ListingCheck check = listing::check_listing(opened.fd);
  ::close(opened.fd);
  // This is a second look, and the file may have changed since the command refused it; a listing
  // that passes now gets a message that says so.
  if (check.is_listing()) return "not a listing when it was read";
  return "not a listing (" + std::string(listing::describe(check.verdict)) + ")";
}

}  // namespace

int run_create(const CreateCommand& command, const Context& context) {
  ScriptFrontend frontend;
  pc::Pc pc(frontend, context.pc);
  pc.dos.faults() = context.faults;
  const auto number = command.number ? command.number : lowest_free_number(pc.dos);
  if (!number) {
    complain(context, "every name from DD1.REF to DD65535.REF is taken");
    return ExitTrouble;
  }
  const std::string name = reference_name(*number);
  const bool exists = taken(pc.dos, name);
  if (exists && !command.replace) {
    complain(context, name + ": exists already (-f replaces it)");
    return ExitTrouble;
  }
  // Begin, the number as it stands, Y to the overwrite question, a key after " DONE ".
  frontend.key(pc::keys::typed('B')).key(pc::keys::Enter);
  // Queued only when the question is expected, as the keys have to match the questions in number
  // and order.
  if (exists) frontend.key(pc::keys::typed('Y'));
  frontend.key(pc::keys::typed('C'));

  shell::CreateResult result;
  try {
    // Without -n, a number that another create takes meanwhile moves this one on.
    result = shell::create_unattended(pc, *number, !command.number);
  } catch (const pc::KeyScriptExhausted&) {
    complain(context, "the command stopped at a question it cannot answer");
    return ExitTrouble;
  }
  switch (result.ending) {
    case shell::Ending::NoMemory:
      complain(context, "not enough memory");
      return ExitTrouble;
    case shell::Ending::Failed: {
      if (result.not_a_listing) {
        complain(context, std::string(listing::ListingName) + ": " + why_no_listing(pc.dos) +
                              "; it is kept, and no reference was made");
        return ExitTrouble;
      }
      const auto& failure = pc.dos.last_failure();
      // The name was free when checked above but existed by the time the new file was to be
      // renamed to it.
      if (failure && failure->call == pc::DosCall::Rename &&
          failure->error == pc::dos_error::FileExists) {
        complain(context, name + ": made meanwhile by another create (-f replaces it)");
        return ExitTrouble;
      }
      // The listing and the reference are both read and written under their own names.
      std::array<ReadFile, 1> reading{};
      // Stays 0 when the listing cannot be looked up, so that failure_message gets an empty span
      // and not a blank entry.
      std::size_t count = 0;
      if (const auto listing = pc.dos.file_info(listing::ListingName)) {
        reading[count++] = ReadFile{listing.value, std::string(listing::ListingName)};
      }
      complain(context, failure_message(pc.dos, {}, std::span(reading).first(count),
                                        frontend.last_message()));
      return ExitTrouble;
    }
    // The name printed below comes from the result, as the number may have moved on: a run that
    // set out for 3 can end with DD4.REF.
    case shell::Ending::Completed:
      break;
  }
  (void)write_all(context.output, reference_name(result.number) + "\n");
  // Only a message: the reference is made, so the status remains that of success.
  if (!result.listing_deleted) {
    complain(context, std::string(listing::ListingName) + " could not be deleted");
  }
  return ExitNothing;
}

}  // namespace oneshot
