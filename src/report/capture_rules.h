// The rules that turn the result rows of a screen page into report lines.
//
// Result lines stand from row 2 on (rows 0 and 1 hold the result header). A location line (an
// absent location of a New or Missing run, or an "Old LOC " heading, told by the colour it
// begins in) keeps the whole location, blanks included, over all its rows; only the blanks
// that end the screen line are not part of it. A changed file line (the screen line ending in
// " bytes dif.") keeps everything before its final full stop: a long name after the time may
// hold full stops and backslashes of its own. Every other line is cut where its end mark
// follows a colon: the first blank after the time's colon of a file line; in a Changed run
// the full stop of "bytes dif.", unless a backslash made the blank the end mark again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "console/console.h"
#include "data_area/result_header.h"
#include "data_area/result_page.h"
#include "pc/types.h"

namespace report {

inline constexpr int FirstResultRow = data_area::FirstResultRow;
inline constexpr int LastScreenRow = pc::ScreenRows - 1;

// The most one page can add: every result row as a line of its own, 80 characters and CR LF.
inline constexpr std::size_t PageCaptureMax =
    static_cast<std::size_t>(LastScreenRow - FirstResultRow + 1) * (pc::ScreenColumns + 2);

// Appends the report lines of rows 2 to 24 of `screen` (cells of character and attribute)
// to `out` and returns the number of bytes appended. `run_on` tells which rows a screen line
// ran on from (the screen writer's record). Capture ends at the first row that begins with a
// blank. A line that runs on over several rows is one report line, and capture resumes on the
// row below the last row of the screen line it ended in: rows that only continue a screen
// line, and the row that a line of exactly 80 characters leaves empty, are passed over. A
// line still without its end mark at the end of row 24 ends there with CR LF. `out` should
// hold PageCaptureMax bytes; bytes that do not fit are not written.
std::size_t capture_result_rows(std::span<const std::uint8_t, pc::ScreenBytes> screen,
                                const console::RowsRunOn& run_on, bool changed_run,
                                std::span<std::uint8_t> out);

// The report lines of the result lines recorded in `page` (drawn from row 2, column 0, each
// from the row below the one before), as capture_result_rows takes them from the page once it
// is drawn; appended to `out` as there. None when the cells alone do not tell them: a line that
// begins with a blank (which ends the capture), a line whose end mark lies beyond its own rows,
// a line that reaches row 24 (or would scroll the screen).
std::optional<std::size_t> capture_recorded_lines(const data_area::ResultPage& page,
                                                  bool changed_run, std::span<std::uint8_t> out);

}  // namespace report
