// Spending figures from the scanned months and days.
#include "client/home/dashboard/figures/spending_figures.h"

#include "client/core/dates.h"
#include "client/home/dashboard/figures/ledger_scan.h"

namespace quorrel::dashboard {

SpendingFigures spendingFigures(const LedgerScan& scan, const FigureWindow& window) {
  SpendingFigures figures;
  const auto& months = scan.spendingByMonth;
  figures.month = months[kSpendingHistoryMonths];
  figures.previousMonth = months[kSpendingHistoryMonths - 1];
  figures.change = figureChange(figures.month, figures.previousMonth);

  const int selected = *monthNumber(window.selectedMonth);
  double sum = 0;
  int counted = 0;
  for (std::size_t back = 1; back <= kSpendingHistoryMonths; ++back) {
    if (!scan.oldestMonth || selected - static_cast<int>(back) < *scan.oldestMonth) break;
    sum += months[kSpendingHistoryMonths - back];
    ++counted;
  }
  figures.sixMonthAverage = counted ? sum / counted : 0;

  const CivilDate first = *parseDate(window.selectedMonth + "-01");
  int days = daysInMonth(first.year, first.month);
  if (window.selectsCurrentMonth()) days = parseDate(window.today).value_or(first).day;
  figures.daily.assign(scan.spendingByDay.begin(), scan.spendingByDay.begin() + days);
  return figures;
}

} // namespace quorrel::dashboard
