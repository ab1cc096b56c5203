// The typical month of a category: what it costs in an average month, from its recent history.
#pragma once

#include "client/money/budgets/figures/average_month.h"
#include "client/money/budgets/figures/ledger.h"

#include <vector>

namespace quorrel::budgets {

// The positive values sorted; with four or more the largest is dropped (one outlier should not
// set the usual size); then their median. 0 for none.
double trimmedMedian(std::vector<double> positives);

// The trimmed median of the months with spend × the share of months that had any; 0 when none
// did. `monthSpends` holds one figure per history month, 0 for a month without spend.
double typicalOf(const std::vector<double>& monthSpends);

// Up to `n` months before `month`, none before the household's first month with data.
int historyMonths(const Ledger& ledger, int month, int n = kHistoryMonths);

// The category's typical for `month`.
double typicalMonth(const Ledger& ledger, std::string_view category, int month);

// The usual month from a ledger already read; the same figures as the one-pass form.
AverageMonth averageMonth(const Ledger& ledger, int month, int n = kHistoryMonths);

} // namespace quorrel::budgets
