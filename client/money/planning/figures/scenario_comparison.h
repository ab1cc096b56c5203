// The baseline ("Your current path") and each saved scenario projected side by side, each
// scenario with its difference from the baseline at the last month both reach.
#pragma once

#include "client/money/planning/figures/projection.h"

#include <string>
#include <vector>

namespace quorrel::planning {

struct PlanningInputs {
  StartPosition start;
  Assumptions baseline;
  std::vector<RiskEvent> events; // the household's own, for the baseline
  std::vector<Scenario> scenarios;
  std::string month; // the current month
  double recurringIncome = 0;
};

struct ScenarioLine {
  const Scenario* scenario = nullptr;
  Projection projection;
  int monthsOut = 0; // the last month both have
  double baselineNet = 0;
  double scenarioNet = 0;
  double netDelta = 0;
};

struct Comparison {
  Projection baseline;
  std::vector<ScenarioLine> lines; // in the order of `inputs.scenarios`
};

// The baseline runs on the baseline assumptions and the household's events with no decisions;
// each scenario on its own assumptions, its own risk events only and its decisions.
Comparison compareScenarios(const PlanningInputs& inputs);

// The projection input of the baseline, or of one scenario.
ProjectionInput baselineInput(const PlanningInputs& inputs);
ProjectionInput scenarioInput(const PlanningInputs& inputs, const Scenario& scenario);

} // namespace quorrel::planning
