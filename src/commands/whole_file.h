// The output file of a command, seen whole or not at all: a pc::ReplacingFile under the name
// the user gave, put in place only once complete.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "commands/context.h"
#include "commands/file_checks.h"
#include "commands/outcome.h"
#include "pc/replacing_file.h"

namespace commands {

// The file for the output the user named `given`, or none with the trouble that names it.
// What stands under the name now is never written through and stays unless the new file
// takes its place: a link, a read-only file, anything but a regular file, one of `reading`, or
// a snapshot's name (DD*.REF, DIR_FILS.LST in any case) is refused. What an earlier writer of
// the name left when it was killed is removed.
std::optional<pc::ReplacingFile> create_output(const Context& context, const std::string& given,
                                               std::span<const ReadFile> reading,
                                               std::optional<Trouble>& trouble);

// `bytes` as the file the user named `given`, whole: the trouble when it could not be.
std::optional<Trouble> write_whole_file(const Context& context, const std::string& given,
                                        std::string_view bytes, std::span<const ReadFile> reading);

}  // namespace commands
