// The lines of listings and reference files: which lines matter, and the reference form of a
// file entry. Both work in place in LineBuffer, where column n of the line is byte n.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "data_area/line_buffer.h"

namespace listing {

using data_area::LineBufferBytes;
// The longest line text LineBuffer holds: room is left for its end byte and the LF.
inline constexpr std::size_t LineTextLimit = LineBufferBytes - 2;
// A LocationHeader's Location starts at this column.
inline constexpr std::size_t LocationColumn = 13;

using LineBuffer = std::span<std::uint8_t, LineBufferBytes>;

enum class LineKind : std::uint8_t { Skip, LocationHeader, FileEntry };

// Classifies the line in LineBuffer; a FileEntry has been compacted when this returns. The
// line ends at the first CR, zero or LF.
LineKind classify_line(LineBuffer line, bool creating_reference);
// The same for a line whose text length is known (the readers record it), which spares
// looking for its end.
LineKind classify_line(LineBuffer line, std::size_t length, bool creating_reference);

// Rewrites the FileEntry in LineBuffer in its reference form: the date moved to column 27,
// one blank, the time right-aligned in six columns, then the rest of the line. The new line
// ends with CR while a reference file is being made, with zero otherwise; its text is cut at
// 298 characters, the most a reader takes back. Returns the new text length.
std::size_t compact_entry(LineBuffer line, bool creating_reference);
std::size_t compact_entry(LineBuffer line, std::size_t length, bool creating_reference);

// The length of the line's text: up to its end byte (CR, zero or LF), at most 299 bytes.
std::size_t line_length(std::span<const std::uint8_t> line);

}  // namespace listing
