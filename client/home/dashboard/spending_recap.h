// The spending recap of a month: what was spent, split by payment method and by category.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::operations {
class FinanceData;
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

// The month's (YYYY-MM) spending entries as the budget figures count them, at their home values;
// entries whose conversion is unknown are left out. A split payment counts each part under its
// own category. A payment without a method of `cash` was paid by card.
SpendingSplit spendingSplit(const operations::FinanceData& data, std::string_view month);

} // namespace quorrel::dashboard
