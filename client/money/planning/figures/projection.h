// The household's net worth projected month by month over the horizon, from where it stands
// today, under a set of assumptions, decisions and risk events in their expected-value form.
#pragma once

#include "client/money/planning/figures/decision_schedule.h"
#include "client/money/planning/figures/plan_inputs.h"

#include <optional>
#include <string>
#include <vector>

namespace quorrel::planning {

// One asset account as the projection grows it.
struct AssetItem {
  double value = 0;
  std::optional<double> growthRate; // yearly; the assumptions' asset growth when missing
  bool exclude = false;             // counted today, left out from the first month on
};

// Where the household stands today, in the home currency.
struct StartPosition {
  double liquid = 0;
  double invested = 0;
  double otherAssets = 0;
  double liabilities = 0; // positive: what is owed
  std::vector<AssetItem> assetItems;
  double net() const { return liquid + invested + otherAssets - liabilities; }
};

struct ProjectionInput {
  const StartPosition& start;
  const Assumptions& assumptions;
  std::string month; // the current month, YYYY-MM: point 0
  const std::vector<RiskEvent>& events;
  const std::vector<Decision>& decisions;
  // What an income loss without its own amount takes away each month.
  double recurringIncome = 0;
};

// (1 + r)^(1/12) − 1.
double monthlyRate(double annualRate);

// What every path of a projection shares: the month keys, the monthly rates and everything that
// does not depend on the returns (assets, what is owed, decisions).
struct ProjectionBasis {
  int horizon = 0;
  std::vector<std::string> months; // 0 … H
  double growth = 0;               // monthly
  double inflation = 0;            // monthly
  double contribution = 0;
  double startNet = 0;
  double startGrowing = 0;
  // Per month: the assets, less the liabilities, plus what the decisions bought, less what their
  // loans owe. Month 0 is unused.
  std::vector<double> fixedNet;
  DecisionSchedule decisions;
};

ProjectionBasis projectionBasis(const ProjectionInput& input);

struct ProjectionPoint {
  std::string month;
  double net = 0;
  double real = 0; // in today's money
};

struct Projection {
  std::vector<ProjectionPoint> points; // 0 … H
  std::optional<int> monthsToTarget;
  std::string targetReachedOn; // the month, YYYY-MM; empty when never
  std::vector<LoanSummary> loans;
};

Projection project(const ProjectionInput& input);

} // namespace quorrel::planning
