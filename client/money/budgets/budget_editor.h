// The "Monthly budgets" editor: every category, group and tag budget with roll-over and flex
// buckets in one sheet, saved together; with bulk edit of category budgets.
#pragma once

#include "client/money/budgets/budget_money.h"
#include "client/money/budgets/figures/ledger.h"
#include "client/web/view_data.h"

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::budgets {

struct EditorContext {
  const BudgetMoney& money;
  const operations::FinanceData& data;
  const Ledger& ledger;
  int month = 0;
};

web::ViewData budgetEditorView(const EditorContext& context);

} // namespace quorrel::budgets
