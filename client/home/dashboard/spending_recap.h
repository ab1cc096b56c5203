// The spending recap of a month: what was spent, split by payment method and by category.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}
namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::dashboard {

struct SpendingShare {
  std::string name;  // a category, or a payment method ("card", "cash")
  double amount = 0; // in the home currency
  int count = 0;
};

struct SpendingSplit {
  // Largest first; of equal amounts the name first in alphabetical order.
  std::vector<SpendingShare> byMethod;
  std::vector<SpendingShare> byCategory;
};

// The month's (YYYY-MM) spending entries, counted as the spending figures count them, each
// converted to the home currency by its own rate; entries whose conversion is unknown are left
// out. A payment without a method of `cash` was paid by card.
SpendingSplit spendingSplit(const operations::FinanceData& data,
                            const display::CurrencyConverter& converter, std::string_view month);

} // namespace quorrel::dashboard
