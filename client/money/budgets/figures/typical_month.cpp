// The trimmed median and the history window behind every typical figure.
#include "client/money/budgets/figures/typical_month.h"

#include <algorithm>

namespace quorrel::budgets {

// Reduces a household's recent months to usual figures in two ways: a category gets a trimmed
// median scaled by how often it has spend, while income and total spend get a plain mean. Both
// first ask historyMonths how far back they may look, then read the ledger backwards from the
// month before the given one.
double trimmedMedian(std::vector<double> positives) {
  if (positives.empty()) return 0;
  std::sort(positives.begin(), positives.end());
  if (positives.size() >= 4) positives.pop_back();
  const std::size_t n = positives.size();
  return n % 2 == 1 ? positives[n / 2] : (positives[n / 2 - 1] + positives[n / 2]) / 2;
}

double typicalOf(const std::vector<double>& monthSpends) {
  std::vector<double> positives;
  for (const double spend : monthSpends)
    if (spend > 0) positives.push_back(spend);
  if (positives.empty()) return 0;
  const double share =
      static_cast<double>(positives.size()) / static_cast<double>(monthSpends.size());
  // Spends of 10, 0, 20 and 0 have a median of 15 and a share of 2/4, giving 7.5.
  return trimmedMedian(std::move(positives)) * share;
}

int historyMonths(const Ledger& ledger, int month, int n) {
  const std::optional<int> first = ledger.firstMonth();
  if (!first) return 0;
  // A month at or before the first one with data gives 0, so callers' loops don't run.
  return std::clamp(month - *first, 0, n);
}

double typicalMonth(const Ledger& ledger, std::string_view category, int month) {
  const int history = historyMonths(ledger, month);
  std::vector<double> spends;
  for (int back = 1; back <= history; ++back)
    spends.push_back(ledger.categorySpend(category, month - back));
  return typicalOf(spends);
}

AverageMonth averageMonth(const Ledger& ledger, int month, int n) {
  AverageMonth average;
  average.historyMonths = historyMonths(ledger, month, n);
  for (int back = 1; back <= average.historyMonths; ++back) {
    average.income += ledger.incomeInMonth(month - back);
    average.spend += ledger.spendInMonth(month - back);
  }
  // Without history the sums stay 0 and the division by zero is avoided.
  if (average.historyMonths > 0) {
    average.income /= average.historyMonths;
    average.spend /= average.historyMonths;
  }
  return average;
}

} // namespace quorrel::budgets
