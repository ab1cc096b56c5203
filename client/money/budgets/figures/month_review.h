// The review of one month on the analysis page: its bills, how each category compares with a
// typical month, how the month kept to its budgets, and how it was paid.
#pragma once

#include "client/money/budgets/figures/budget_rows.h"
#include "client/money/budgets/figures/month_lead.h"

#include <functional>
#include <string>
#include <vector>

namespace quorrel::bills {
struct Occurrence;
}

namespace quorrel::budgets {

struct CountedAmount {
  int count = 0;
  double amount = 0; // in the home currency
};

// The month's outgoing occurrences (skipped ones left out): paid when shown as paid, overdue when
// unpaid and dated today or earlier, upcoming when later. `expected` holds all of them, which is
// all a month still to come shows.
struct BillReview {
  CountedAmount paid;
  CountedAmount overdue;
  CountedAmount upcoming;
  CountedAmount expected;
};

// `homeValue` values an occurrence in the home currency.
BillReview billReview(const std::vector<bills::Occurrence>& occurrences, std::string_view today,
                      const std::function<double(const bills::Occurrence&)>& homeValue);

struct TypicalDifference {
  std::string category;
  double actual = 0;
  double baseline = 0;   // the typical × the share of the month gone
  double difference = 0; // actual − baseline
  double scale = 0;      // |difference| ÷ the largest |difference|, 0 to 1
};

// Rows other than bills with a typical above 0, kept when the actual is at least 5 % away from
// the baseline; the six largest differences, largest first. `shareGone` is 1 for a past month.
std::vector<TypicalDifference> typicalComparison(const std::vector<BudgetRow>& rows,
                                                 double shareGone);

struct Adherence {
  double expected = 0;
  double actual = 0;
  std::string headline; // "Over budget by $20.00", "Came in $5.00 under budget", …
  std::string detail;   // "2 of 5 categories over budget", "every category within budget"
};

// Over the rows with an actual, bill, budget or typical. Totals equal to the cent are on budget.
Adherence budgetAdherence(const std::vector<BudgetRow>& rows, MonthTense tense,
                          const std::function<std::string(double)>& money);

// A month plan row filled with what the month spent on its category.
struct ForecastRow {
  std::string category;
  RowKind kind = RowKind::Typical;
  double expected = 0;
  double spent = 0;
};
std::vector<ForecastRow> forecastRows(const ExpectedCost& cost, const Sums& spentByCategory);

// Cash against card (and any other method): each method's amount and count, largest first; an
// entry without a method was paid by card.
struct MethodShare {
  std::string method;
  CountedAmount total;
};
std::vector<MethodShare> cashVsCard(const Ledger& ledger, int month);

} // namespace quorrel::budgets
