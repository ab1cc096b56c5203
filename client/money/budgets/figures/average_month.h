// The household's usual month: average income and average spend over the months before one, in
// the home currency, read by the budgets, planning and goals alike.
#pragma once

#include <string_view>

namespace quorrel::operations {
class FinanceData;
}
namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::budgets {

inline constexpr int kHistoryMonths = 6;

struct AverageMonth {
  // Up to 6 months before the month, none earlier than the first month with any transaction.
  int historyMonths = 0;
  // Income and spend of those months, each divided by their number (0 without history). Both
  // divide by the same months: a household with two months of history is not shown a third of
  // its income.
  double income = 0;
  double spend = 0;
  double net() const { return income - spend; }
};

// One pass over the entries, for a caller without a ledger at hand. Income: entries of type income
// that are not hidden. Spend: payments outside the ATM and interest categories that are not hidden.
// Each at its home value; one without a known rate counts 0.
AverageMonth averageMonth(const operations::FinanceData& data,
                          const display::CurrencyConverter& converter, std::string_view month);

} // namespace quorrel::budgets
