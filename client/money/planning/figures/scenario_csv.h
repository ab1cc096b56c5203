// "Export CSV · monthly detail": the baseline and the scenarios month by month as CSV text.
#pragma once

#include "client/money/planning/figures/scenario_comparison.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::planning {

// quorrel-scenarios-{date}.csv
std::string scenarioCsvName(std::string_view today);

// Columns "Month", "Baseline net", "Baseline in today's money", then per scenario "{name} net"
// and "{name} minus baseline"; amounts rounded to cents and written plainly, a month a scenario
// does not reach left empty. Lines end in CRLF; a field holding a comma, a quote or a line break
// is quoted, its quotes doubled.
std::string scenarioCsv(const Projection& baseline, const std::vector<const ScenarioLine*>& lines);

// One CSV field, quoted when it must be.
std::string csvField(std::string_view text);

} // namespace quorrel::planning
