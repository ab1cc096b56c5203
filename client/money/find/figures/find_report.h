// The search's matches as JSON, for `quorrel report find` and checks.
#pragma once

#include "client/money/find/figures/find_results.h"

#include <string>

namespace quorrel::find {

// {count, total, items: [{kind, key, date, type, signedValue, size}]} with every match.
std::string findReportJson(const FindResults& results);

} // namespace quorrel::find
