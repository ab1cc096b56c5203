// Where the household stands today, as planning reads it: each active account's balance in the
// home currency, the totals the projection starts from, and the income its bills bring in.
#pragma once

#include "client/core/json.h"
#include "client/money/planning/figures/projection.h"

#include <string_view>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}
namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::planning {

struct AccountBalance {
  const json::Value* account = nullptr;
  std::string_view id;
  std::string_view kind;
  double home = 0; // the balance today in the home currency; cards and loans below 0
};

struct HouseholdPosition {
  StartPosition start;
  std::vector<AccountBalance> accounts; // the active accounts, in the household's order
  const AccountBalance* find(std::string_view id) const;
};

// The balances count entries, transfers and counted bill occurrences up to today; brokerages add
// their investments now. Asset accounts become the projection's asset items (their yearly
// `growthRate`, and `excludeFromProjection`).
HouseholdPosition householdPosition(const operations::FinanceData& data,
                                    const display::CurrencyConverter& converter,
                                    std::string_view today);

// What the active incoming bills bring in this month, in the home currency: each occurrence's
// recorded amount, else its scheduled one; a skipped occurrence counts 0.
double recurringMonthlyIncome(const operations::FinanceData& data,
                              const display::CurrencyConverter& converter, std::string_view today);

} // namespace quorrel::planning
