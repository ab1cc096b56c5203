// The budget overview: the month's largest expected costs as the veins of a leaf, each filled by
// what has been spent against it, the rest folded into one "other" vein.
#pragma once

#include "client/money/budgets/figures/budget_rows.h"

#include <string>
#include <vector>

namespace quorrel::budgets {

struct Vein {
  std::string name;
  double expected = 0;
  double spent = 0;
  double fill = 0; // spent ÷ expected, 0 to 1; full when spent with nothing expected
  bool over = false;
};

struct BudgetOverview {
  std::vector<Vein> veins; // largest first, "other" last
  int withSpending = 0;
  int overBudget = 0;
};

inline constexpr std::size_t kOverviewVeins = 7;

// The rows with a positive expected; the seven largest as veins, the rest and `other` folded.
BudgetOverview budgetOverview(const std::vector<BudgetRow>& rows);

} // namespace quorrel::budgets
