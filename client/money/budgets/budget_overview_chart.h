// The budget overview drawn as a leaf: money in at the base of the stem, one vein per expected
// cost filled by what has been spent, and what is left over at the tip; with its figures as text.
#pragma once

#include "client/home/display/money_format.h"
#include "client/money/budgets/figures/budget_overview.h"
#include "client/web/view_data.h"

namespace quorrel::budgets {

struct OverviewMoney {
  const display::MoneyFormat& format;
  std::string home;
};

web::Html budgetOverviewSvg(const BudgetOverview& overview, double moneyIn, double spent,
                            const OverviewMoney& money);

} // namespace quorrel::budgets
