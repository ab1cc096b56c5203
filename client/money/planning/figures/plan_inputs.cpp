// Reading assumptions, decisions, risk events and scenarios from the household's records.
#include "client/money/planning/figures/plan_inputs.h"

#include "client/core/json_access.h"

#include <algorithm>
#include <cmath>

namespace quorrel::planning {

namespace {

// Turns loosely typed JSON records into the planning structures. scenariosOf is the widest reader
// and calls assumptionsOf, decisionsOf and riskEventsOf for its nested parts, which also serve on
// their own for the baseline and the household's events. Numbers pass through two helpers that
// treat a missing or non-finite value alike: numberOr puts a fallback in its place, optionalNumber
// leaves it unset. Records of an unknown kind are dropped rather than guessed, and the name
// functions give back the same spellings the readers accept.
double numberOr(const json::Value& record, std::string_view key, double fallback) {
  const std::optional<double> value = json::numberMember(record, key);
  return value && std::isfinite(*value) ? *value : fallback;
}

// For fields where absence means something other than zero, so callers can still tell the two
// apart.
std::optional<double> optionalNumber(const json::Value& record, std::string_view key) {
  const std::optional<double> value = json::numberMember(record, key);
  if (value && std::isfinite(*value)) return value;
  return std::nullopt;
}

} // namespace

// Clamps again because the field can be set without going through assumptionsOf. The result lies
// between 12 and 600: 2.5 years give 30 months, and a non-finite value gives 120.
int Assumptions::horizonMonths() const {
  const double years = std::clamp(std::isfinite(horizonYears) ? horizonYears : 10.0, 1.0, 50.0);
  return static_cast<int>(std::lround(years * 12));
}

Assumptions assumptionsOf(const json::Value& record) {
  Assumptions assumptions;
  if (!record.IsObject()) return assumptions;
  assumptions.growthRate = numberOr(record, "growthRate", 0);
  assumptions.inflationRate = numberOr(record, "inflationRate", 0);
  assumptions.monthlyContribution = numberOr(record, "monthlyContribution", 0);
  // A stored 0 becomes 1 year and 80 becomes 50.
  assumptions.horizonYears = std::clamp(numberOr(record, "horizonYears", 10), 1.0, 50.0);
  assumptions.assetGrowthRate = optionalNumber(record, "assetGrowthRate");
  // A target of zero or less counts as no target.
  if (const auto target = optionalNumber(record, "targetAmount"); target && *target > 0)
    assumptions.targetAmount = target;
  return assumptions;
}

std::vector<Decision> decisionsOf(const json::Value& list) {
  std::vector<Decision> decisions;
  if (!list.IsArray()) return decisions;
  for (const json::Value& record : list.GetArray()) {
    if (!record.IsObject()) continue;
    const std::string_view kind = json::stringMember(record, "kind");
    Decision decision;
    // The spellings must match decisionKindName; the final else moves on to the next record, so
    // one unknown kind doesn't lose the rest of the list.
    if (kind == "loan")
      decision.kind = DecisionKind::Loan;
    else if (kind == "purchase")
      decision.kind = DecisionKind::Purchase;
    else if (kind == "incomeChange")
      decision.kind = DecisionKind::IncomeChange;
    else if (kind == "oneOff")
      decision.kind = DecisionKind::OneOff;
    else
      continue;
    decision.id = json::stringMember(record, "id");
    decision.name = json::stringMember(record, "name");
    // Every field is read whatever the kind, and those that don't apply just take their fallbacks;
    // scheduleDecisions looks only at the ones its case uses.
    decision.startMonth = numberOr(record, "startMonth", 1);
    decision.principal = numberOr(record, "principal", 0);
    decision.annualRate = numberOr(record, "annualRate", 0);
    decision.termMonths = numberOr(record, "termMonths", 60);
    decision.extraMonthly = numberOr(record, "extraMonthly", 0);
    decision.price = numberOr(record, "price", 0);
    decision.depreciationRate = numberOr(record, "depreciationRate", 0);
    // The presence of the object is what marks a purchase as financed. An empty one still counts,
    // as 0% over 60 months with nothing down, while a missing one means the full price is paid at
    // the start.
    if (const json::Value* financing = json::objectMember(record, "financing"))
      decision.financing =
          Financing{numberOr(*financing, "annualRate", 0), numberOr(*financing, "termMonths", 60),
                    numberOr(*financing, "downPayment", 0)};
    decision.monthlyDelta = numberOr(record, "monthlyDelta", 0);
    // Left unset, the income change runs to the end of the horizon.
    decision.endMonth = optionalNumber(record, "endMonth");
    decision.amount = numberOr(record, "amount", 0);
    decisions.push_back(std::move(decision));
  }
  return decisions;
}

std::vector<RiskEvent> riskEventsOf(const json::Value& list) {
  std::vector<RiskEvent> events;
  if (!list.IsArray()) return events;
  for (const json::Value& record : list.GetArray()) {
    if (!record.IsObject()) continue;
    const std::string_view kind = json::stringMember(record, "kind");
    RiskEvent event;
    // The stored words are longer than some of the enum's names, such as oneTimeExpense for
    // Expense, so riskKindName must be kept in step.
    if (kind == "incomeLoss")
      event.kind = RiskKind::IncomeLoss;
    else if (kind == "oneTimeExpense")
      event.kind = RiskKind::Expense;
    else if (kind == "oneTimeWindfall")
      event.kind = RiskKind::Windfall;
    else if (kind == "recurringChange")
      event.kind = RiskKind::RecurringChange;
    else
      continue;
    event.id = json::stringMember(record, "id");
    event.name = json::stringMember(record, "name");
    // An event without a stated probability gets 1, not 0, so it isn't silently switched off.
    event.probability = numberOr(record, "probability", 1);
    event.windowStartYear = optionalNumber(record, "windowStartYear");
    event.windowEndYear = optionalNumber(record, "windowEndYear");
    event.durationMonths = numberOr(record, "durationMonths", 1);
    event.durationMonthsMax = optionalNumber(record, "durationMonthsMax");
    event.reductionAmount = optionalNumber(record, "reductionAmount");
    event.extraMonthlyDrain = numberOr(record, "extraMonthlyDrain", 0);
    event.amount = numberOr(record, "amount", 0);
    event.changeAmount = numberOr(record, "changeAmount", 0);
    events.push_back(std::move(event));
  }
  return events;
}

std::vector<Scenario> scenariosOf(const json::Value& list) {
  std::vector<Scenario> scenarios;
  if (!list.IsArray()) return scenarios;
  for (const json::Value& record : list.GetArray()) {
    // A scenario without an id is left out, since scenarioById could not pick it out. Duplicate
    // ids are both kept, and the lookup returns the first.
    if (!record.IsObject() || json::stringMember(record, "id").empty()) continue;
    Scenario scenario;
    scenario.id = json::stringMember(record, "id");
    scenario.name = json::stringMember(record, "name");
    if (const json::Value* assumptions = json::objectMember(record, "assumptions"))
      scenario.assumptions = assumptionsOf(*assumptions);
    if (const json::Value* decisions = json::arrayMember(record, "decisions"))
      scenario.decisions = decisionsOf(*decisions);
    if (const json::Value* events = json::arrayMember(record, "riskEvents"))
      scenario.riskEvents = riskEventsOf(*events);
    scenario.notes = json::stringMember(record, "notes");
    scenario.createdAt = json::stringMember(record, "createdAt");
    const double seed = numberOr(record, "seed", 0);
    // Converting a double outside the 32-bit range is undefined, so the range is tested first: -1
    // and 4294967296 become 0, and 42.9 is cut to 42.
    scenario.seed = seed >= 0 && seed <= 4294967295.0 ? static_cast<std::uint32_t>(seed) : 0;
    scenarios.push_back(std::move(scenario));
  }
  return scenarios;
}

// The inverse of the matching in decisionsOf. The return after the switch covers a value outside
// the enum.
std::string_view decisionKindName(DecisionKind kind) {
  switch (kind) {
  case DecisionKind::Loan:
    return "loan";
  case DecisionKind::Purchase:
    return "purchase";
  case DecisionKind::IncomeChange:
    return "incomeChange";
  case DecisionKind::OneOff:
    return "oneOff";
  }
  return "oneOff";
}

std::string_view riskKindName(RiskKind kind) {
  switch (kind) {
  case RiskKind::IncomeLoss:
    return "incomeLoss";
  case RiskKind::Expense:
    return "oneTimeExpense";
  case RiskKind::Windfall:
    return "oneTimeWindfall";
  case RiskKind::RecurringChange:
    return "recurringChange";
  }
  return "oneTimeExpense";
}

} // namespace quorrel::planning
