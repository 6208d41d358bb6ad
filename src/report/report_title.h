// ReportTitle: the first line of a report and the empty line after it, by the run's mode.
#pragma once

#include <cstdint>
#include <span>

#include "data_area/compare_run.h"

namespace report {

// The title's bytes with their CR LF CR LF; chosen in the order Missing, Changed, New.
std::span<const std::uint8_t> report_title(data_area::CompareMode mode, bool locations_only);

}  // namespace report
