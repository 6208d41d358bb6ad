// The output channel: a reference file or a report, collected in OutputBlock and written out
// in large pieces; and the creation of its file after an overwrite question.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pc/dos.h"

namespace data_area {
struct Driftdet;
}

namespace listing {

// OutputBlock is written out once it holds this much after a line.
inline constexpr std::size_t OutputFlushBytes = 64000;

// Appends the line in LineBuffer, up to and including its first CR, and an LF; writes the
// block out when it then holds 64,000 bytes or more. The line's text length is the one the
// reader and classify_line leave in FileState, where its CR stands unless the text holds a
// zero byte.
void append_output_line(data_area::Driftdet& dd);

// Writes the waiting bytes and empties OutputBlock. A failed or short write closes the file
// and takes the write-error path (does not return).
void flush_output(data_area::Driftdet& dd);

// Has DOS put everything written to the OutputFile on the disk; false when it could not.
bool commit_output(data_area::Driftdet& dd);

// Absent: no file to ask about; Replace: the user said Y.
enum class ReplaceAnswer : std::uint8_t { Absent, Replace, Declined };

// Asks before an existing file is overwritten; a file that cannot be opened counts as
// absent and is not asked about. Esc abandons the command (does not return).
ReplaceAnswer confirm_replace(data_area::Driftdet& dd, std::span<const std::uint8_t> name);

// Creates (or truncates) the named file as the OutputFile, with the archive attribute. A name
// that stands for a file open on the list or the search channel is refused, as is anything DOS
// cannot create; a failure takes the create-error path (does not return).
void create_output(data_area::Driftdet& dd, std::span<const std::uint8_t> name);

// The same for a reference file, which is never seen half written: the file is made whole
// under a temporary name and put in place by close_output (see Dos::create_whole). With
// Replacing::Refused a file that exists by then, or is made meanwhile, is not replaced (but
// put in place under the name `next_name` gives, when given). The leftovers of creates that
// were killed are removed first.
void create_reference_output(data_area::Driftdet& dd, std::span<const std::uint8_t> name,
                             pc::Replacing replacing, pc::Dos::NextName next_name = {});

}  // namespace listing
