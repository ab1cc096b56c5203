// The month's budget rows and its expected cost: bills as fixed cost, budgets as headroom, the
// typical month for the rest.
#pragma once

#include "client/money/budgets/figures/ledger.h"

#include <string>
#include <vector>

namespace quorrel::budgets {

enum class RowKind { Bill, Budget, Typical };
std::string_view rowKindName(RowKind kind);

struct BudgetRow {
  std::string category;
  double expected = 0;
  double actual = 0;
  double bill = 0;
  double budget = 0;
  bool budgeted = false;
  double typical = 0;
  RowKind kind = RowKind::Typical;
  double carryover = 0;
  double effective = 0;
};

struct PlanRow {
  std::string category;
  double amount = 0;
  RowKind kind = RowKind::Typical;
};

struct ExpectedCost {
  double bills = 0;
  double variable = 0;
  double total = 0;
  std::vector<PlanRow> rows; // largest first
};

// Outgoing bills' occurrence amounts of a month by canonical category (skipped count 0, recorded
// amounts replace scheduled ones).
Sums billsByCategory(const operations::FinanceData& data,
                     const display::CurrencyConverter& converter, std::string_view month,
                     std::string_view today);

// Incoming bills' occurrences of a month that count as paid, at home values by canonical
// category: money in that arrives without an income entry.
Sums receivedIncomingBills(const operations::FinanceData& data,
                           const display::CurrencyConverter& converter, std::string_view month,
                           std::string_view today);

// `settings` is the person's view of the settings.
std::vector<BudgetRow> budgetRows(const Ledger& ledger, const json::Value& settings,
                                  const Sums& bills, int month);

ExpectedCost expectedCost(const Ledger& ledger, const json::Value& settings, const Sums& bills,
                          int month);

} // namespace quorrel::budgets
