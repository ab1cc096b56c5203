// The spending of the selected month, the month before and the usual month, in the home
// currency, read from the budget figures' ledger so the dashboard and the analysis agree.
#pragma once

#include "client/home/dashboard/figures/figure_change.h"

#include <vector>

namespace quorrel::budgets {
class Ledger;
}

namespace quorrel::dashboard {

struct FigureWindow;

struct SpendingFigures {
  double month = 0;
  double previousMonth = 0;
  // The mean over the up to six months before the selected one that are not earlier than the
  // month of the oldest transaction; 0 when there are none.
  double sixMonthAverage = 0;
  FigureChange change; // the month against the previous one
  // The month's spending per day, from the 1st up to today in the current month, else to the
  // month's last day.
  std::vector<double> daily;
};

SpendingFigures spendingFigures(const budgets::Ledger& ledger, const FigureWindow& window);

} // namespace quorrel::dashboard
