// One line of the Budgets table as the template shows it: a category (alone, in a bucket or in a
// group), a bucket, a group or a tag, with its budget cell, spend, what is left, its lens figures
// and its trend.
#pragma once

#include "client/home/display/money_format.h"
#include "client/money/budgets/figures/budget_summary.h"
#include "client/web/view_data.h"

#include <optional>
#include <string>

namespace quorrel::budgets {

struct RowContext {
  const display::MoneyFormat& format;
  std::string home; // currency code
  const Ledger& ledger;
  const json::Value& settings;
  int month = 0;
  std::optional<double> shareOfMonth; // the current month only
};

// The budget as typed back into its field: plain digits, cents only when present.
std::string plainAmount(double amount);

web::ViewData categoryRowView(const PlacedRow& row, const RowContext& context);
web::ViewData bucketRowView(const BucketTotal& bucket, const RowContext& context);
web::ViewData groupRowView(const GroupTotal& group, const RowContext& context);
web::ViewData tagRowView(const TagBudget& tag, const RowContext& context);

} // namespace quorrel::budgets
