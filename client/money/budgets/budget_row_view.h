// One line of the Budgets table as the template shows it: a category (alone, in a bucket or in a
// group), a bucket, a group or a tag, with its budget cell, spend, what is left, its lens figures
// and its trend.
#pragma once

#include "client/money/budgets/budget_money.h"
#include "client/money/budgets/figures/budget_summary.h"
#include "client/web/view_data.h"

#include <optional>
#include <string>

namespace quorrel::budgets {

struct RowContext {
  const BudgetMoney& money;
  const Ledger& ledger;
  const json::Value& settings;
  int month = 0;
  std::optional<double> shareOfMonth; // the current month only
};

web::ViewData categoryRowView(const PlacedRow& row, const RowContext& context);
web::ViewData bucketRowView(const BucketTotal& bucket, const RowContext& context);
web::ViewData groupRowView(const GroupTotal& group, const RowContext& context);
web::ViewData tagRowView(const TagBudget& tag, const RowContext& context);

} // namespace quorrel::budgets
