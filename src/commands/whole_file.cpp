/*
 * Builds an output file beside its final name and moves it into place as the last step.
 * create_output refuses snapshot names, clears leftovers and opens the replacement, while
 * write_whole_file fills that replacement and places it. Failures come back as a Trouble carrying
 * the name as the user gave it, not the resolved host path.
 */
#include "commands/whole_file.h"

#include <cstring>
#include <vector>

#include "listing/snapshot_name.h"
#include "pc/host_path_parts.h"
#include "pc/write_all.h"

namespace commands {

std::optional<pc::ReplacingFile> create_output(const Context& context, const std::string& given,
                                               std::span<const ReadFile> reading,
                                               std::optional<Trouble>& trouble) {
  const std::string path = host_path(context, given);
  const std::string name = pc::base_of(path);
  const std::string folder = pc::folder_of(path);
  // An output under a snapshot's name would be offered as a snapshot, or replace one.
  if (listing::is_snapshot_name(name)) {
    trouble = Trouble{given,
                      "cannot be written: a report never takes the name of a snapshot file "
                      "(DD*.REF, DIR_FILS.LST)"};
    return std::nullopt;
  }
  // The inputs' file infos go along so that the new file can be refused when it would replace one
  // of them.
  std::vector<pc::FileInfo> inputs;
  for (const ReadFile& file : reading) inputs.push_back(file.info);
  // Only leftovers whose final name equals this output's are matched; those of other outputs in
  // the folder stay.
  pc::remove_stale_temporaries(folder,
                               [&](std::string_view final_name) { return final_name == name; });
  pc::ReplacingFile file = pc::ReplacingFile::create(path, pc::Replacing::Allowed, inputs);
  if (file.fd() < 0) {
    const std::string reason = why_not_writable(path, reading);
    trouble = Trouble{given, "cannot be written: " + (reason.empty() ? "access denied" : reason)};
    return std::nullopt;
  }
  return file;
}

std::optional<Trouble> write_whole_file(const Context& context, const std::string& given,
                                        std::string_view bytes, std::span<const ReadFile> reading) {
  std::optional<Trouble> trouble;
  std::optional<pc::ReplacingFile> file = create_output(context, given, reading, trouble);
  // create_output sets trouble on both of its empty returns, so this never reports success by
  // mistake.
  if (!file) return trouble;
  if (const pc::Written written = pc::write_all(file->fd(), bytes); !written) {
    return Trouble{given, "cannot be written: " + std::string(std::strerror(written.error))};
  }
  // Reached only after all bytes are written; an earlier return leaves the name's present content
  // standing.
  if (const pc::ReplacingFile::Placed placed = file->put_in_place(); !placed) {
    return Trouble{given, "could not be put in place: " + std::string(std::strerror(placed.error))};
  }
  return std::nullopt;
}

}  // namespace commands
