// Where a budget row stands: its ceiling, what is left, the share used, its stripe and the filter
// it falls under.
#pragma once

#include "client/money/budgets/figures/budget_rows.h"

#include <optional>
#include <string_view>
#include <vector>

namespace quorrel::budgets {

enum class Stripe { Good, Warn, Over, Flat };
enum class StatusClass { Over, Near, Under, Unbudgeted };
std::string_view stripeName(Stripe stripe);
std::string_view statusClassName(StatusClass status);

struct BudgetStatus {
  double ceiling = 0;
  double remaining = 0;
  std::optional<long> used; // whole percent; none when the ceiling is 0
  bool over = false;
  Stripe stripe = Stripe::Flat;
  StatusClass status = StatusClass::Unbudgeted;
};

// The ceiling is the budget itself until a carry-over moves it, then the effective limit (never
// below 0). From 85 % used a row is near its limit.
BudgetStatus rowStatus(const BudgetRow& row);

// A group-level or tag budget: over above the budget, near from 85 % of it, else under.
StatusClass capStatus(double actual, double budget);

// Over rows first, then budgeted rows by what is left (least first, then name), then the
// unbudgeted ones by name.
bool statusOrder(const BudgetRow& a, const BudgetStatus& aStatus, const BudgetRow& b,
                 const BudgetStatus& bStatus);

} // namespace quorrel::budgets
