// Counting a month's bills, comparing its categories with their typical months and wording how
// it kept to its budgets.
#include "client/money/budgets/figures/month_review.h"

#include "client/money/bills/figures/occurrence_list.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace quorrel::budgets {
namespace {

// Works out the separate parts of a month's review from rows, occurrences and ledger entries given
// by the caller, and keeps no state between calls. Bills and payment methods are tallied through
// one counting helper, while budget totals are judged in whole cents. Callers also supply the
// functions that value an occurrence and word an amount.
void add(CountedAmount& counted, double amount) {
  ++counted.count;
  counted.amount += amount;
}

// Amounts compared as the person sees them: to the cent.
long long cents(double amount) {
  // As doubles, 0.1 + 0.2 differs from 0.3; as cents both are 30.
  return std::llround(amount * 100);
}

} // namespace

BillReview billReview(const std::vector<bills::Occurrence>& occurrences, std::string_view today,
                      const std::function<double(const bills::Occurrence&)>& homeValue) {
  BillReview review;
  for (const bills::Occurrence& occurrence : occurrences) {
    if (occurrence.income || occurrence.skipped) continue;
    const double amount = homeValue(occurrence);
    // Each counted bill goes in here and in exactly one of the three below, so their counts add up
    // to this one.
    add(review.expected, amount);
    // Paid is tested first, so the date matters only for unpaid bills. Dates are compared as text,
    // which needs both written year first with padded parts.
    if (occurrence.shownPaid)
      add(review.paid, amount);
    else if (occurrence.date <= today)
      add(review.overdue, amount);
    else
      add(review.upcoming, amount);
  }
  return review;
}

std::vector<TypicalDifference> typicalComparison(const std::vector<BudgetRow>& rows,
                                                 double shareGone) {
  std::vector<TypicalDifference> kept;
  for (const BudgetRow& row : rows) {
    if (row.kind == RowKind::Bill || row.typical <= 0) continue;
    // A typical 300 halfway through the month gives a baseline of 150. An actual of 156 is within
    // 7.50 of it and is dropped; 160 is kept.
    const double baseline = row.typical * shareGone;
    const double difference = row.actual - baseline;
    if (std::fabs(difference) < 0.05 * baseline) continue;
    kept.push_back({row.category, row.actual, baseline, difference, 0});
  }
  // Sorted by size whatever the sign, and before the cut to six, so the smallest differences are
  // the ones lost.
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
    return std::fabs(a.difference) > std::fabs(b.difference);
  });
  if (kept.size() > 6) kept.resize(6);
  // The first row is the largest after sorting, so differences of 50 and −20 scale to 1 and 0.4. A
  // share of 0 can keep rows whose difference is 0, hence the guard on the division.
  const double largest = kept.empty() ? 0 : std::fabs(kept.front().difference);
  for (TypicalDifference& each : kept)
    each.scale = largest > 0 ? std::fabs(each.difference) / largest : 0;
  return kept;
}

Adherence budgetAdherence(const std::vector<BudgetRow>& rows, MonthTense tense,
                          const std::function<std::string(double)>& money) {
  Adherence adherence;
  int counted = 0, over = 0;
  for (const BudgetRow& row : rows) {
    // An empty row would raise the number of categories quoted in the detail.
    if (row.actual == 0 && row.bill == 0 && row.budget == 0 && row.typical == 0) continue;
    ++counted;
    adherence.expected += row.expected;
    adherence.actual += row.actual;
    if (cents(row.actual) > cents(row.expected)) ++over;
  }
  // The totals are already filled in on this return; only the detail stays empty.
  if (cents(adherence.expected) <= 0) {
    adherence.headline = "No budgets to compare against";
    return adherence;
  }
  const std::string overCount = std::to_string(over) + " of " + std::to_string(counted) +
                                (counted == 1 ? " category" : " categories") + " over budget";
  // Each total is rounded before subtracting, so 100.004 against 100.00 is a gap of 0. A month can
  // be under in total with some categories over, so the detail depends on `over` and not on the
  // gap.
  const long long gap = cents(adherence.actual) - cents(adherence.expected);
  if (gap > 0) {
    adherence.headline = "Over budget by " + money(adherence.actual - adherence.expected);
    adherence.detail = overCount;
  } else if (gap < 0) {
    const std::string under = money(adherence.expected - adherence.actual);
    adherence.headline =
        tense == MonthTense::Past ? "Came in " + under + " under budget" : under + " under budget";
    adherence.detail = over == 0 ? std::string("every category within budget") : overCount;
  } else {
    adherence.headline = "Exactly on budget";
    adherence.detail = over == 0 ? std::string("every category within budget") : overCount;
  }
  return adherence;
}

std::vector<ForecastRow> forecastRows(const ExpectedCost& cost, const Sums& spentByCategory) {
  std::vector<ForecastRow> rows;
  rows.reserve(cost.rows.size());
  for (const PlanRow& plan : cost.rows) {
    const auto spent = spentByCategory.find(plan.category);
    // The plan decides the rows: a planned category without spending shows 0, and spending outside
    // the plan adds no row.
    rows.push_back({plan.category, plan.kind, plan.amount,
                    spent == spentByCategory.end() ? 0 : spent->second});
  }
  return rows;
}

std::vector<MethodShare> cashVsCard(const Ledger& ledger, int month) {
  std::map<std::string, CountedAmount, std::less<>> methods;
  for (const LedgerEntry& entry : ledger.spendingIn(month))
    add(methods[entry.method.empty() ? std::string("card") : entry.method], entry.home);
  std::vector<MethodShare> shares;
  for (const auto& [method, total] : methods)
    shares.push_back({method, total});
  // Methods with equal amounts stay in name order, as the map listed them.
  std::stable_sort(shares.begin(), shares.end(),
                   [](const auto& a, const auto& b) { return a.total.amount > b.total.amount; });
  return shares;
}

} // namespace quorrel::budgets
