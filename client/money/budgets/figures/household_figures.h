// The converter and ledger of the household as it stands, read once per change of the data and
// shared by every page that asks.
#pragma once

#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"
#include "client/money/budgets/figures/ledger.h"

#include <memory>

namespace quorrel::budgets {

struct HouseholdFigures {
  explicit HouseholdFigures(const operations::FinanceData& household);
  operations::FinanceData data;
  display::CurrencyConverter converter;
  Ledger ledger;
};

// The kept figures while the household is the one they were read from (the same document,
// settings and list sizes), else read anew.
std::shared_ptr<const HouseholdFigures> householdFigures(const operations::FinanceData& data);

} // namespace quorrel::budgets
