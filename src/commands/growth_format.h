// The rows of a growth run for people (a table) and for programs (JSON Lines).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "commands/growth_totals.h"

namespace commands {

// Listing text (code page 437 and `{U+XXXX}`) for people on a terminal, in UTF-8: a control
// character (a byte below 20h or 7Fh, or a `{U+XXXX}` that names one) is shown as '?', as
// scantree writes one, and a byte of a name that was not UTF-8 as U+FFFD, so that no path
// moves the cursor, sets the terminal or breaks a line.
std::string text_for_people(std::string_view listing_text);

// One header line, then a line for each row: the signed difference in bytes, the older and
// newer bytes, the counts of new, missing and changed files (all with thousands separators),
// a bar of + or - twenty columns wide at the largest difference, and the host path in UTF-8.
// The columns are as wide as their widest value, so that the table keeps to 80 columns as
// long as the sizes and paths allow; a long path is never cut.
std::string growth_table(std::span<const GrowthRow> rows);

// One JSON object per row and line: location, path, depth, older_bytes, newer_bytes,
// difference, older_files, newer_files, new_files, missing_files, changed_files.
std::string growth_json_lines(std::span<const GrowthRow> rows);

}  // namespace commands
