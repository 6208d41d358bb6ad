// The rows of a growth run for people (a table) and for programs (JSON Lines).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "commands/growth_totals.h"

namespace commands {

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
