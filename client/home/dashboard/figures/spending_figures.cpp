// Spending figures from the budget figures' ledger: its month sums, its usual month and the
// selected month's entries by day.
#include "client/home/dashboard/figures/spending_figures.h"

#include "client/core/dates.h"
#include "client/home/dashboard/figures/figure_window.h"
#include "client/money/budgets/figures/typical_month.h"

namespace quorrel::dashboard {

// Builds the spending figures from sums the ledger already holds, so only the per-day list is
// computed here. The change is taken from the same two sums the tile shows. selectedMonth must be
// a valid YYYY-MM, because its month number and its first day are both dereferenced unchecked.
SpendingFigures spendingFigures(const budgets::Ledger& ledger, const FigureWindow& window) {
  SpendingFigures figures;
  const int selected = *monthNumber(window.selectedMonth);
  figures.month = ledger.spendInMonth(selected);
  figures.previousMonth = ledger.spendInMonth(selected - 1);
  figures.change = figureChange(figures.month, figures.previousMonth);
  figures.sixMonthAverage =
      budgets::averageMonth(ledger, selected, static_cast<int>(kSpendingHistoryMonths)).spend;

  const CivilDate first = *parseDate(window.selectedMonth + "-01");
  int days = daysInMonth(first.year, first.month);
  if (window.selectsCurrentMonth()) days = parseDate(window.today).value_or(first).day;
  figures.daily.assign(static_cast<std::size_t>(days), 0);
  for (const budgets::LedgerEntry& entry : ledger.spendingIn(selected)) {
    const int day = dayKey(entry.date) % 100;
    // The day is the last two digits of the day key. An entry beyond the list is left out: on the
    // 10th the list has ten slots, so an entry dated the 15th adds nothing.
    if (day >= 1 && day <= days) figures.daily[static_cast<std::size_t>(day - 1)] += entry.home;
  }
  return figures;
}

} // namespace quorrel::dashboard
