// Gathering the household's planning inputs.
#include "client/money/planning/figures/household_plan.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/money/planning/figures/household_position.h"

namespace quorrel::planning {

// Collects in one PlanningInputs what planning needs from the household's records: the starting
// position, the baseline, events, scenarios and this month's bill income. Position and income are
// worked out for the same day and currency converter, and a missing assumptions object leaves the
// baseline at its defaults.
PlanningInputs householdPlan(const operations::FinanceData& data,
                             const display::CurrencyConverter& converter, std::string_view today) {
  PlanningInputs inputs;
  inputs.start = householdPosition(data, converter, today).start;
  if (const json::Value* assumptions = json::objectMember(data.settings(), "assumptions"))
    inputs.baseline = assumptionsOf(*assumptions);
  inputs.events = riskEventsOf(data.events());
  inputs.scenarios = scenariosOf(data.scenarios());
  inputs.month = monthOf(today);
  inputs.recurringIncome = recurringMonthlyIncome(data, converter, today);
  return inputs;
}

// The pointer refers into inputs.scenarios, so it lasts only while that vector is unchanged.
const Scenario* scenarioById(const PlanningInputs& inputs, std::string_view id) {
  for (const Scenario& scenario : inputs.scenarios)
    if (scenario.id == id) return &scenario;
  return nullptr;
}

} // namespace quorrel::planning
