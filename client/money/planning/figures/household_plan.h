// The planning inputs of a household: its position today, its baseline assumptions and events,
// its saved scenarios and the income its bills bring in.
#pragma once

#include "client/money/planning/figures/scenario_comparison.h"

#include <string_view>

namespace quorrel::operations {
class FinanceData;
}
namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::planning {

PlanningInputs householdPlan(const operations::FinanceData& data,
                             const display::CurrencyConverter& converter, std::string_view today);

// The scenario with that id; nullptr when there is none.
const Scenario* scenarioById(const PlanningInputs& inputs, std::string_view id);

} // namespace quorrel::planning
