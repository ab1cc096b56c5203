// Projecting the baseline and every scenario, and their differences.
#include "client/money/planning/figures/scenario_comparison.h"

#include <algorithm>

namespace quorrel::planning {

namespace {
// Builds the projection inputs of the baseline and of each scenario, runs them through project and
// measures the gap at the last shared month. The inputs hold references, so the PlanningInputs and
// Scenario behind them must outlive them; the empty decision list is a namespace constant for that
// reason.
const std::vector<Decision> kNoDecisions;
}

ProjectionInput baselineInput(const PlanningInputs& inputs) {
  return {inputs.start,  inputs.baseline, inputs.month,
          inputs.events, kNoDecisions,    inputs.recurringIncome};
}

ProjectionInput scenarioInput(const PlanningInputs& inputs, const Scenario& scenario) {
  return {inputs.start,        scenario.assumptions, inputs.month,
          scenario.riskEvents, scenario.decisions,   inputs.recurringIncome};
}

Comparison compareScenarios(const PlanningInputs& inputs) {
  Comparison comparison;
  comparison.baseline = project(baselineInput(inputs));
  for (const Scenario& scenario : inputs.scenarios) {
    ScenarioLine line;
    // Points into the caller's vector, so the comparison must not outlive it.
    line.scenario = &scenario;
    line.projection = project(scenarioInput(inputs, scenario));
    // project stores point 0 in each result, so this is at least 1. With 121 and 61 points it is
    // 61, and monthsOut is 60.
    const std::size_t shared =
        std::min(comparison.baseline.points.size(), line.projection.points.size());
    line.monthsOut = static_cast<int>(shared) - 1;
    line.baselineNet = comparison.baseline.points[shared - 1].net;
    line.scenarioNet = line.projection.points[shared - 1].net;
    line.netDelta = line.scenarioNet - line.baselineNet;
    comparison.lines.push_back(std::move(line));
  }
  return comparison;
}

} // namespace quorrel::planning
