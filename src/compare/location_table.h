// The LocationTable: the file lines of one location of the SearchedFile at a time, each as
// its compacted text and a zero byte, packed from position 0.
#pragma once

#include <cstdint>
#include <span>

#include "compare/compare_run.h"

namespace shell {
struct Driftdet;
}

namespace compare {

// The block taken at start-up: 3000h paragraphs.
inline constexpr std::size_t LocationTableBytes = 0x3000 * 16;
// A line that brings TableEnd to this (three times 65,280) ends the run.
inline constexpr std::uint32_t TableLimit = 195840;

enum class LoadAnswer : std::uint8_t { Loaded, End };

// Moves the SearchedFile on by one location: its file lines into the table, its name into
// SearchedLocation. Ends the run itself (does not return) when the table overflows.
LoadAnswer load_next_location(shell::Driftdet& dd);

// The Location of the LocationHeader in LineBuffer (column 13 to its zero byte) into a
// location text; a header of 13 characters or fewer has an empty Location.
void copy_location(std::span<const std::uint8_t> line, LocationText& location);

}  // namespace compare
