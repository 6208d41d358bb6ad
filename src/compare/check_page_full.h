// The page flow of a comparison: what happens when a result page is full.
#pragma once

namespace data_area {
struct Driftdet;
}

namespace compare {

// The row where a page is full: twenty result rows (2 to 21) stand on it.
inline constexpr int PageFullRow = 22;

// After every result line: returns at once unless the ScreenCursor has reached row 22. With
// the ReportSwitch on the page goes into the report and a fresh page begins, as it does when
// the results go to a caller's hook and nobody reads the screen; otherwise the user is asked to
// continue (C) or abort (Esc, which ends the run without a summary).
void check_page_full(data_area::Driftdet& dd);

}  // namespace compare
