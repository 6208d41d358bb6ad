/*
 * Opens the file a user named and judges from the open descriptor whether it holds a listing. The
 * two functions share one convention: a failure becomes a Trouble under the name as the user gave
 * it, while the host path serves for opening and for finding the reason.
 */
#include "commands/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "listing/listing_check.h"
#include "pc/host_files.h"

namespace commands {

Descriptor::~Descriptor() {
  if (fd >= 0) ::close(fd);
}

std::optional<Input> open_input(const Context& context, const std::string& given,
                                std::optional<Trouble>& trouble) {
  const std::string path = host_path(context, given);
  const pc::HostFile opened = pc::open_regular(path, O_RDONLY);
  struct stat info {};
  if (opened.fd < 0 || ::fstat(opened.fd, &info) != 0) {
    // No Descriptor owns the number yet, so a failed fstat has to close it here.
    if (opened.fd >= 0) ::close(opened.fd);
    const std::string reason = why_not_readable(path);
    trouble = Trouble{given, reason.empty() ? "cannot be opened" : reason};
    return std::nullopt;
  }
  // From here the Descriptor inside Input closes the file.
  return Input{Descriptor(opened.fd), ReadFile{pc::info_of(info), given}, path};
}

std::optional<Trouble> no_listing(const Input& input) {
  const listing::ListingCheck check = listing::check_listing(input.file.fd);
  if (check.is_listing()) return std::nullopt;
  if (check.verdict == listing::ListingVerdict::Unreadable) {
    return Trouble{input.read.shown, "read error: " + std::string(std::strerror(check.error))};
  }
  return Trouble{input.read.shown,
                 "not a listing (" + std::string(listing::describe(check.verdict)) + ")"};
}

}  // namespace commands
