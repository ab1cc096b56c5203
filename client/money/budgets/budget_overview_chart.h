// The budget overview drawn as a leaf: money in at the base of the stem, one vein per expected
// cost filled by what has been spent, and what is left over at the tip; with its figures as text.
#pragma once

#include "client/money/budgets/budget_money.h"
#include "client/money/budgets/figures/budget_overview.h"
#include "client/web/view_data.h"

namespace quorrel::budgets {

web::Html budgetOverviewSvg(const BudgetOverview& overview, double moneyIn, double spent,
                            const BudgetMoney& money);

} // namespace quorrel::budgets
