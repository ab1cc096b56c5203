// Choosing and filling the veins of the budget overview.
#include "client/money/budgets/figures/budget_overview.h"

#include <algorithm>

namespace quorrel::budgets {
namespace {

// Gives the largest expected costs a vein each and adds the others up in a last one. Filling and
// counting come after the folding, so the folded vein is judged on its sums and counts once: 10
// spent of 5 and 0 of 20 fold to 10 of 25, which is not over.
void settle(Vein& vein) {
  vein.fill = vein.expected > 0 ? std::clamp(vein.spent / vein.expected, 0.0, 1.0)
              : vein.spent > 0  ? 1.0
                                : 0.0;
  vein.over = vein.spent > vein.expected;
}

} // namespace

BudgetOverview budgetOverview(const std::vector<BudgetRow>& rows) {
  std::vector<const BudgetRow*> valued;
  for (const BudgetRow& row : rows)
    if (row.expected > 0) valued.push_back(&row);
  std::stable_sort(valued.begin(), valued.end(), [](const BudgetRow* a, const BudgetRow* b) {
    return a->expected > b->expected;
  });
  BudgetOverview overview;
  Vein other{"other"};
  bool folded = false;
  for (const BudgetRow* row : valued) {
    // A category named `other` is folded whatever its size and takes none of the seven places.
    if (row->category == "other" || overview.veins.size() == kOverviewVeins) {
      other.expected += row->expected;
      other.spent += row->actual;
      folded = true;
      continue;
    }
    overview.veins.push_back({row->category, row->expected, row->actual});
  }
  if (folded) overview.veins.push_back(other);
  for (Vein& vein : overview.veins) {
    settle(vein);
    overview.withSpending += vein.spent > 0 ? 1 : 0;
    overview.overBudget += vein.over ? 1 : 0;
  }
  return overview;
}

} // namespace quorrel::budgets
