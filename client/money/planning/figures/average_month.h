// Planning's typical month is the budgets feature's usual month: one figure for every page.
#pragma once

#include "client/money/budgets/figures/average_month.h"

namespace quorrel::planning {

using budgets::AverageMonth;
using budgets::averageMonth;
using budgets::kHistoryMonths;

} // namespace quorrel::planning
