// Money in against money out for the analysis page: received incoming bills beside the income
// entries, the month's headline by the share kept, and the fees and interest paid.
#pragma once

#include "client/money/budgets/figures/ledger.h"
#include "client/money/budgets/figures/received_income.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quorrel::budgets {

struct FlowHeadline {
  std::string headline;
  std::string detail;
};
// The kept share is net ÷ money in; `monthName` is "December".
FlowHeadline flowHeadline(double moneyIn, double spent, std::string_view monthName);

// Income sources: the income entries' categories and the received bills' categories, largest
// first.
std::vector<std::pair<std::string, double>> incomeSources(const Ledger& ledger, int month,
                                                          const Sums& receivedByCategory);

struct PeriodAmount {
  double month = 0;
  double yearToDate = 0; // January to the month, inclusive
};
struct FeesAndInterest {
  PeriodAmount fees;     // transfer fees
  PeriodAmount interest; // interest payments that are not hidden
};
// `converter` values fees in their own currency (`feeCurrency`, else the destination's, else the
// source's) and interest in the entry's.
FeesAndInterest feesAndInterest(const operations::FinanceData& data,
                                const display::CurrencyConverter& converter, int month);

} // namespace quorrel::budgets
