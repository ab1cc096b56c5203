// The month's budget summary, its bar and pace, and the lens figures of a row.
#include "client/money/budgets/figures/budget_summary.h"

#include <algorithm>
#include <cmath>

namespace quorrel::budgets {

// Compares the month's spending with what the layout expects and yields the figures, the bar and
// the pace, and sets single rows against comparison lenses. budgetSummary and lensOf do not call
// each other; both take the share of the month gone as an optional value and leave their pace
// empty without it.
std::string_view paceName(Pace pace) {
  switch (pace) {
  case Pace::Fast:
    return "Spending fast";
  case Pace::Easy:
    return "Going easy";
  case Pace::OnPace:
    return "On pace";
  }
  return "On pace";
}

Pace paceOf(double spent, double target) {
  if (spent > 1.1 * target) return Pace::Fast;
  if (spent < 0.9 * target) return Pace::Easy;
  return Pace::OnPace;
}

BudgetSummary budgetSummary(const BudgetLayout& layout, double spent, double moneyIn,
                            std::optional<double> shareOfMonth) {
  BudgetSummary summary;
  summary.expected = layout.expected;
  summary.spent = spent;
  summary.left = std::max(0.0, summary.expected - spent);
  if (summary.expected > 0) summary.used = std::lround(spent / summary.expected * 100);
  summary.moneyIn = moneyIn;
  summary.budgeted = layout.budgetedTotal;
  // The floor of 1 prevents a division by 0 in an empty month. With 800 expected, 1000 spent and
  // 1200 budgeted the scale is 1000: filled is 0.8, overflow 0.2, and the marker stops at 1.
  const double scale = std::max({summary.expected, spent, 1.0});
  summary.filled = std::min(spent, summary.expected) / scale;
  if (spent > summary.expected) summary.overflow = (spent - summary.expected) / scale;
  summary.marker = std::min(1.0, summary.budgeted / scale);
  if (shareOfMonth && summary.expected > 0)
    summary.pace = paceOf(spent, summary.expected * *shareOfMonth);
  return summary;
}

LensFigures lensOf(const PlacedRow& row, double lastMonthActual,
                   std::optional<double> shareOfMonth) {
  LensFigures lens;
  // Positive means ahead of the yardstick: 60 spent of a 100 ceiling halfway through the month
  // gives 10.
  if (row.row.budgeted && shareOfMonth)
    lens.pace = row.row.actual - row.status.ceiling * *shareOfMonth;
  if (row.row.typical > 0) lens.typical = row.row.actual - row.row.typical;
  if (row.row.actual > 0 || lastMonthActual > 0) lens.last = row.row.actual - lastMonthActual;
  return lens;
}

} // namespace quorrel::budgets
