// The budget detail of a category or group, shown in a sheet over the Budgets tab (or on the tab
// itself when the page runs without scripts).
#pragma once

#include "client/money/budgets/budget_money.h"
#include "client/money/budgets/figures/budget_detail.h"
#include "client/web/view_data.h"

namespace quorrel::budgets {

struct DetailContext {
  const BudgetMoney& money;
  const Ledger& ledger;
  const json::Value& settings;
  int month = 0;
  std::string today;
};

web::ViewData budgetDetailView(const DetailSubject& subject, const DetailContext& context);

} // namespace quorrel::budgets
