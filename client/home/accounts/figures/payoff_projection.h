// Paying debts off month by month: how long it takes and what it costs in interest, for the
// avalanche, snowball and minimum-payments orders, and the year-by-year amortisation of one debt.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace quorrel::accounts {

// The longest projection, in months; a debt not cleared by then never clears.
inline constexpr int kPayoffMonthCap = 1200;
// Balances at or under this are paid off.
inline constexpr double kPayoffTolerance = 0.005;

struct Debt {
  std::string id;
  std::string name;
  double balance = 0;        // owed, positive
  double annualRate = 0;     // a fraction: 0.2 for 20 %
  double minimumPayment = 0; // monthly
};

enum class PayoffStrategy {
  Avalanche, // the extra goes to the highest rate first
  Snowball,  // the extra goes to the smallest balance first
  Baseline,  // minimums only
};

struct DebtOutcome {
  std::string id;
  std::string name;
  int monthsToPayoff = kPayoffMonthCap; // the cap when never cleared
  double interestPaid = 0;              // rounded to cents
  bool cleared = false;
};

struct PayoffRun {
  std::vector<DebtOutcome> debts;
  double totalInterest = 0; // rounded to cents
  double totalPaid = 0;     // the starting balances plus the interest, rounded to cents
  int monthsToDebtFree = 0; // the cap when not feasible
  bool feasible = true;     // every debt clears within the cap
};

// Each month every uncleared debt accrues interest and receives its minimum (at most its
// balance) from the month's pool; avalanche and snowball pour the rest of the budget (the
// minimums plus `extra`) into the debts in their order. A month that does not lower the total
// owed by more than the tolerance ends the run as not feasible.
PayoffRun projectPayoff(std::span<const Debt> debts, double extra, PayoffStrategy strategy);

struct AmortisationRow {
  int month = 0;
  double interest = 0;  // rounded to cents
  double principal = 0; // rounded to cents
  double balance = 0;   // left after the month, not below 0, rounded to cents
  // Before rounding: sums over many months are rounded once, so a year's figures add up to what
  // the projection says rather than drift a cent per month.
  double exactInterest = 0;
  double exactPrincipal = 0;
};

// One debt paid `payment` a month until it clears (at most the cap); no rows when nothing is
// owed, the payment is not above 0 or does not cover the first month's interest.
std::vector<AmortisationRow> amortise(double balance, double annualRate, double payment);

struct PayoffYear {
  int year = 0; // 1 for months 1–12
  double principal = 0;
  double interest = 0;
  double balanceLeft = 0;
};

// The amortisation summed by year (each sum rounded to cents once), each year keeping its last
// month's balance.
std::vector<PayoffYear> payoffYears(std::span<const AmortisationRow> rows);

// The year table is shown only when it has rows and covers less than the cap.
bool showsYearTable(std::span<const PayoffYear> years);

} // namespace quorrel::accounts
