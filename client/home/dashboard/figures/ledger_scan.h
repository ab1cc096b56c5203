// One pass over the household's entries that gathers what the dashboard's figures need beyond
// the budget figures' spending sums: the newest entries and each account's effects up to every
// point date of the window.
#pragma once

#include "client/core/json.h"
#include "client/home/dashboard/figures/figure_window.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}
namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::dashboard {

inline constexpr std::size_t kRecentEntries = 8;

// An active account and what its entries, transfers and counted bill occurrences did to it, in
// its own currency.
struct AccountLedger {
  const json::Value* account = nullptr;
  std::string_view id;
  std::string_view kind;
  std::string_view currency;
  double openingBalance = 0;
  // effects[i]: those dated after point i − 1 and on or before point i; the last slot holds
  // those after the last point.
  std::array<double, kWindowMonths + 1> effects{};

  bool isAsset() const { return kind == "asset"; }
  // The balance on the window's point date `point`: the opening balance plus the effects up to
  // it; an asset's value is its latest recorded value on or before that date (0 before its first
  // one), or its opening value when it records none.
  double balanceAt(std::size_t point, const FigureWindow& window) const;
  // Every effect, dated or not: the balance the accounts page shows. An asset's is its opening
  // value.
  double currentBalance() const;
};

struct LedgerScan {
  // The most recently created transactions, newest first; of equal `createdAt` the one later in
  // the list first.
  std::vector<const json::Value*> newest;
  std::vector<AccountLedger> accounts;
};

LedgerScan scanLedger(const operations::FinanceData& data,
                      const display::CurrencyConverter& converter, const FigureWindow& window);

} // namespace quorrel::dashboard
