// The Budgets tab's figures for a month: what is expected, spent and left, money in, everything
// budgeted, the bar, the pace; and each row seen through a comparison lens.
#pragma once

#include "client/money/budgets/figures/budget_groups.h"

#include <optional>
#include <string_view>

namespace quorrel::budgets {

enum class Pace { Fast, Easy, OnPace };
std::string_view paceName(Pace pace); // "Spending fast", "Going easy", "On pace"

// How far spending has gone against a target for the share of the month gone: more than 10 %
// above it is fast, more than 10 % below it easy.
Pace paceOf(double spent, double target);

struct BudgetSummary {
  double expected = 0;
  double spent = 0;
  double left = 0;
  std::optional<long> used; // whole percent of expected; none when nothing is expected
  double moneyIn = 0;
  double budgeted = 0;
  // The bar, as shares of its scale (the largest of expected, spent and 1).
  double filled = 0;
  double overflow = 0; // only when spent is above expected
  double marker = 0;   // where everything budgeted reaches, at most the whole bar
  std::optional<Pace> pace;
};

// `shareOfMonth` (day of month ÷ days in it) is given for the current month only; `moneyIn` is
// the month's income with its received incoming bills.
BudgetSummary budgetSummary(const BudgetLayout& layout, double spent, double moneyIn,
                            std::optional<double> shareOfMonth);

// A row against a yardstick; none where the lens has nothing to say.
struct LensFigures {
  std::optional<double> pace;    // actual − ceiling × share of month: budgeted, current month
  std::optional<double> typical; // actual − typical, when there is a typical
  std::optional<double> last;    // actual − last month's actual, unless both are nothing
};
LensFigures lensOf(const PlacedRow& row, double lastMonthActual,
                   std::optional<double> shareOfMonth);

} // namespace quorrel::budgets
