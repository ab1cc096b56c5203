// What the dated decisions do month by month over a horizon: cash in and out, the value of what
// was bought, and what is owed on each loan.
#pragma once

#include "client/money/planning/figures/plan_inputs.h"

#include <optional>
#include <string>
#include <vector>

namespace quorrel::planning {

struct LoanSummary {
  std::string id;
  std::string name;
  double monthlyPayment = 0;
  double totalInterest = 0;
  // The month (counted from now) whose payment clears the balance; none when it runs past the
  // horizon.
  std::optional<int> payoffMonth;
  bool paidOff = false;
  // The balance at the end of each month 0 … H, 0 before the loan starts.
  std::vector<double> balances;
};

// Arrays indexed by month 0 … H.
struct DecisionSchedule {
  std::vector<double> contribution; // money in (+) or out (−) of the growing money that month
  std::vector<double> assetValue;   // what the purchases are worth
  std::vector<double> liability;    // what the loans owe
  std::vector<LoanSummary> loans;   // in the order of the decisions
};

// A start month below 1 counts as 1; decisions starting after the horizon are left out. A loan
// clears once its balance falls below a millionth.
DecisionSchedule scheduleDecisions(const std::vector<Decision>& decisions, int horizonMonths);

} // namespace quorrel::planning
