// The state of a budget row and the order rows are shown in.
#include "client/money/budgets/figures/budget_status.h"

#include <algorithm>
#include <cmath>

namespace quorrel::budgets {
namespace {

// Judges how a budget row or a cap stands against its limit and decides the order of rows.
// rowStatus works out the ceiling, what is left and the share used, and derives the stripe and
// filter class from them; statusOrder relies on that result, so a row's status has to be computed
// before sorting. Caps get the simpler capStatus, which needs just two amounts.
constexpr long kNearPercent = 85;

} // namespace

std::string_view stripeName(Stripe stripe) {
  switch (stripe) {
  case Stripe::Good:
    return "good";
  case Stripe::Warn:
    return "warn";
  case Stripe::Over:
    return "over";
  case Stripe::Flat:
    return "flat";
  }
  return "flat";
}

std::string_view statusClassName(StatusClass status) {
  switch (status) {
  case StatusClass::Over:
    return "over";
  case StatusClass::Near:
    return "near";
  case StatusClass::Under:
    return "under";
  case StatusClass::Unbudgeted:
    return "unbudgeted";
  }
  return "unbudgeted";
}

BudgetStatus rowStatus(const BudgetRow& row) {
  BudgetStatus status;
  if (!row.budgeted) return status;
  status.ceiling = row.carryover == 0 ? row.budget : std::max(0.0, row.effective);
  status.remaining = status.ceiling - row.actual;
  status.over = row.actual > status.ceiling;
  if (status.ceiling > 0) status.used = std::lround(row.actual / status.ceiling * 100);
  // Over is tested first, on the exact amounts: 100.20 of 100 is over though `used` rounds to 100,
  // and a ceiling of 0 has no `used` at all. Near goes by the rounded percent, so 127.20 of 150,
  // which is 84.8 %, counts as 85.
  if (status.over) {
    status.stripe = Stripe::Over;
    status.status = StatusClass::Over;
  } else if (status.used && *status.used >= kNearPercent) {
    status.stripe = Stripe::Warn;
    status.status = StatusClass::Near;
  } else {
    status.stripe = Stripe::Good;
    status.status = StatusClass::Under;
  }
  return status;
}

StatusClass capStatus(double actual, double budget) {
  if (actual > budget) return StatusClass::Over;
  if (budget > 0 && actual / budget * 100 >= kNearPercent) return StatusClass::Near;
  return StatusClass::Under;
}

bool statusOrder(const BudgetRow& a, const BudgetStatus& aStatus, const BudgetRow& b,
                 const BudgetStatus& bStatus) {
  const auto rank = [](const BudgetRow& row, const BudgetStatus& status) {
    return status.over ? 0 : row.budgeted ? 1 : 2;
  };
  const int aRank = rank(a, aStatus);
  const int bRank = rank(b, bStatus);
  if (aRank != bRank) return aRank < bRank;
  // What is left decides only among budgeted rows within their limit; over rows go straight to the
  // name.
  if (aRank == 1 && aStatus.remaining != bStatus.remaining)
    return aStatus.remaining < bStatus.remaining;
  return a.category < b.category;
}

} // namespace quorrel::budgets
