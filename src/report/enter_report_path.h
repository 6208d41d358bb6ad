// enter_report_path: the R command. Asks for the report path and switches the report on.
#pragma once

namespace data_area {
struct Driftdet;
}

namespace report {

// The file is not created here but by the first page capture of the next comparison.
void enter_report_path(data_area::Driftdet& dd);

}  // namespace report
