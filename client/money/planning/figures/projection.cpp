// The deterministic projection and the basis it shares with the simulation.
#include "client/money/planning/figures/projection.h"

#include "client/core/dates.h"
#include "client/money/planning/figures/risk_schedule.h"

#include <cmath>

namespace quorrel::planning {

// Turns yearly assumptions into a month-by-month path of net worth. projectionBasis first works
// out what does not depend on returns, then project carries one running balance of liquid and
// invested money over it and adds the fixed part to get each month's net. Rates are compounded, so
// twelve monthly steps give back the yearly rate: 0.12 a year becomes about 0.0095 a month, not
// 0.01.
double monthlyRate(double annualRate) {
  return std::pow(1 + annualRate, 1.0 / 12) - 1;
}

ProjectionBasis projectionBasis(const ProjectionInput& input) {
  const Assumptions& assumptions = input.assumptions;
  ProjectionBasis basis;
  basis.horizon = assumptions.horizonMonths();
  const int horizon = basis.horizon;
  basis.months.reserve(horizon + 1);
  for (int month = 0; month <= horizon; ++month)
    basis.months.push_back(addMonthsToMonth(input.month, month));
  basis.growth = monthlyRate(assumptions.growthRate);
  basis.inflation = monthlyRate(assumptions.inflationRate);
  basis.contribution = assumptions.monthlyContribution;
  basis.startNet = input.start.net();
  basis.startGrowing = input.start.liquid + input.start.invested;
  basis.decisions = scheduleDecisions(input.decisions, horizon);

  const double assetGrowth = monthlyRate(assumptions.assetGrowthRate.value_or(0));
  struct Bucket {
    double value;
    double rate;
  };
  std::vector<Bucket> buckets;
  for (const AssetItem& item : input.start.assetItems)
    if (!item.exclude)
      buckets.push_back(
          {item.value, item.growthRate ? monthlyRate(*item.growthRate) : assetGrowth});
  // The single total is used only when there are no accounts at all. If items exist but each is
  // excluded, no bucket is made and these assets count as 0 from month 1.
  if (input.start.assetItems.empty()) buckets.push_back({input.start.otherAssets, assetGrowth});

  basis.fixedNet.assign(horizon + 1, 0.0);
  for (int month = 1; month <= horizon; ++month) {
    double assets = 0;
    for (Bucket& bucket : buckets) {
      bucket.value *= 1 + bucket.rate;
      assets += bucket.value;
    }
    basis.fixedNet[month] = assets - input.start.liabilities + basis.decisions.assetValue[month] -
                            basis.decisions.liability[month];
  }
  return basis;
}

Projection project(const ProjectionInput& input) {
  const ProjectionBasis basis = projectionBasis(input);
  const EventSchedule events = expectedEvents(input.events, basis.horizon, input.recurringIncome);
  const std::optional<double> target = input.assumptions.targetAmount;
  Projection projection;
  projection.points.reserve(basis.horizon + 1);
  projection.points.push_back({basis.months[0], basis.startNet, basis.startNet});
  // Month 0 is tested here because the loop below starts at month 1.
  if (target && basis.startNet >= *target) {
    projection.monthsToTarget = 0;
    projection.targetReachedOn = basis.months[0];
  }
  double growing = basis.startGrowing;
  double deflator = 1;
  for (int month = 1; month <= basis.horizon; ++month) {
    // Last month's balance grows first and the contributions join ungrown: 1000 at 0.01 with 100
    // added gives 1110.
    growing = growing * (1 + basis.growth) + (basis.contribution + events.contribution[month] +
                                              basis.decisions.contribution[month]);
    const double net = growing + basis.fixedNet[month];
    growing += events.lump[month];
    deflator *= 1 + basis.inflation;
    projection.points.push_back({basis.months[month], net, net / deflator});
    // The test asks whether a month was stored, not whether it is nonzero, so a target met at
    // month 0 is kept and a later dip and recovery cannot move the date.
    if (target && !projection.monthsToTarget && net >= *target) {
      projection.monthsToTarget = month;
      projection.targetReachedOn = basis.months[month];
    }
  }
  projection.loans = basis.decisions.loans;
  return projection;
}

} // namespace quorrel::planning
