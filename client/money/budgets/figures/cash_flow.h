// Where money went over a window of months: income by category into each account, and each
// account's spending out by category (or through the category's group), with what was left over.
#pragma once

#include "client/money/budgets/figures/ledger.h"

#include <functional>
#include <string>
#include <vector>

namespace quorrel::bills {
struct Occurrence;
}

namespace quorrel::budgets {

inline constexpr int kFlowAccounts = 5;
inline constexpr int kFlowCategories = 7;

struct FlowLink {
  std::string from;
  std::string to;
  double amount = 0; // in the home currency, above 0
};

struct CashFlow {
  double income = 0;
  double spending = 0;
  double unspent = 0;                // max(0, income − spending)
  std::vector<std::string> accounts; // largest first, "Other accounts" then "Unassigned" last
  std::vector<FlowLink> incomeLinks; // income category → account
  // Account → spending category, or account → group with `groupLinks` group → category.
  std::vector<FlowLink> spendingLinks;
  std::vector<FlowLink> groupLinks;
  std::vector<FlowLink> unspentLinks; // account → "Unspent"
};

enum class FlowGrouping { ByCategory, ThroughGroups };

struct CashFlowInput {
  int firstMonth = 0; // month numbers, inclusive
  int lastMonth = 0;
  FlowGrouping grouping = FlowGrouping::ByCategory;
  // The window's received incoming bills and how each is valued in the home currency.
  const std::vector<bills::Occurrence>* received = nullptr;
  std::function<double(const bills::Occurrence&)> homeValue;
};

// Per account: its income entries of the window (hidden ones included), the received occurrences
// of its incoming bills, and its spending parts. Entries and bills without an account, or whose
// account no longer exists, go to "Unassigned". Accounts whose income and spending are both 0 or
// less are left out; beyond the five largest they merge into "Other accounts"; beyond the seven
// largest categories of a side, into `other`. The unspent money is shared among the accounts in
// proportion to each one's own surplus.
CashFlow cashFlow(const Ledger& ledger, const operations::FinanceData& data,
                  const display::CurrencyConverter& converter, const CashFlowInput& input);

} // namespace quorrel::budgets
