// TEMPORARY: stands in for the report writer's capture_page until src/report brings it.
// Once report/capture_page.h exists it is used as is; the report writer then includes it
// directly in check_page_full.cpp and shell/run_summary.cpp and deletes this file.
#pragma once

#if __has_include("report/capture_page.h")
#include "report/capture_page.h"
#else
namespace shell {
struct Driftdet;
}
namespace report {
// Nothing is captured yet.
inline void capture_page(shell::Driftdet&) {}
}  // namespace report
#endif
