// Showing home amounts in the display currency.
#include "client/money/budgets/budget_money.h"

#include "client/core/json.h"

#include <cmath>

namespace quorrel::budgets {

// Converts by the stored scale, which the constructor keeps above zero so that `toHomeText` can
// divide by it.
std::string BudgetMoney::show(double home) const {
  return format_.format(home * scale_, currency_);
}

std::string BudgetMoney::plain(double home) const {
  // Rounds to cents: 12.346 becomes 12.35.
  return json::numberToString(std::round(home * scale_ * 100) / 100);
}

std::string BudgetMoney::toHomeText() const {
  return json::numberToString(1 / scale_);
}

} // namespace quorrel::budgets
