// The planning inputs as the projection reads them: assumptions, dated decisions, risk events and
// saved scenarios, read tolerantly from the household's records.
#pragma once

#include "client/core/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorrel::planning {

struct Assumptions {
  double growthRate = 0;    // annual, a fraction
  double inflationRate = 0; // annual
  double monthlyContribution = 0;
  double horizonYears = 10;
  std::optional<double> assetGrowthRate;
  std::optional<double> targetAmount; // only above 0
  // round(horizon years × 12), at least 12 and at most 600.
  int horizonMonths() const;
};

enum class DecisionKind { Loan, Purchase, IncomeChange, OneOff };

struct Financing {
  double annualRate = 0;
  double termMonths = 60;
  double downPayment = 0;
};

struct Decision {
  std::string id;
  std::string name;
  DecisionKind kind = DecisionKind::OneOff;
  double startMonth = 1;
  // Loan.
  double principal = 0;
  double annualRate = 0;
  double termMonths = 60;
  double extraMonthly = 0;
  // Purchase.
  double price = 0;
  double depreciationRate = 0;
  std::optional<Financing> financing;
  // Income change.
  double monthlyDelta = 0;
  std::optional<double> endMonth;
  // One-off.
  double amount = 0;
};

enum class RiskKind { IncomeLoss, Expense, Windfall, RecurringChange };

struct RiskEvent {
  std::string id;
  std::string name;
  RiskKind kind = RiskKind::Expense;
  double probability = 1;
  std::optional<double> windowStartYear;
  std::optional<double> windowEndYear;
  // Income loss.
  double durationMonths = 1;
  std::optional<double> durationMonthsMax;
  std::optional<double> reductionAmount; // the recurring monthly income when missing
  double extraMonthlyDrain = 0;
  // Expense and windfall.
  double amount = 0;
  // Recurring change.
  double changeAmount = 0;
};

struct Scenario {
  std::string id;
  std::string name;
  Assumptions assumptions;
  std::vector<Decision> decisions;
  std::vector<RiskEvent> riskEvents;
  std::string notes;
  std::string createdAt;
  std::uint32_t seed = 0;
};

// Missing or wrong-typed numbers take their defaults; a horizon outside 1…50 is brought into it.
Assumptions assumptionsOf(const json::Value& assumptions);
// Entries of an unknown kind are skipped.
std::vector<Decision> decisionsOf(const json::Value& list);
std::vector<RiskEvent> riskEventsOf(const json::Value& list);
// Scenarios without an id are skipped.
std::vector<Scenario> scenariosOf(const json::Value& list);

std::string_view decisionKindName(DecisionKind kind);
std::string_view riskKindName(RiskKind kind);

} // namespace quorrel::planning
