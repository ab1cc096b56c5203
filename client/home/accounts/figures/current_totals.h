// The household's current totals in the home currency: what it holds, what it owes and its net
// worth now, as the accounts page, the dashboard and planning read them.
#pragma once

#include "client/home/accounts/figures/account_rows.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorrel::accounts {

class InvestmentValues;

// An asset account as projections read it.
struct AssetProjectionItem {
  double value = 0; // in the home currency
  std::optional<double> growthRate;
  bool exclude = false; // `excludeFromProjection`
};

struct CurrentTotals {
  double liabilities = 0; // what cards and loans owe, as a positive amount
  double otherAssets = 0; // asset accounts
  double liquid = 0;      // every other kind: bank, savings, brokerage cash, cash, other
  double invested = 0;    // brokerage investments now
  // One item per active asset account, in row order; empty when there is none.
  std::vector<AssetProjectionItem> assetProjection;

  double assets() const { return liquid + invested + otherAssets; }
  double net() const { return assets() - liabilities; }
};

// Over the active rows (inactive ones are skipped), with the investments' value now.
CurrentTotals currentTotals(std::span<const AccountRow> rows, const InvestmentValues& investments,
                            std::string_view today);

} // namespace quorrel::accounts
