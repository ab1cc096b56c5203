// Summing the active accounts into the current totals.
#include "client/home/accounts/figures/current_totals.h"

#include "client/core/json_access.h"
#include "client/home/accounts/figures/account_kinds.h"
#include "client/home/accounts/figures/investment_values.h"

namespace quorrel::accounts {

// Active rows are split by kind into debts, assets and liquid money, and investments are added
// once at the end. A brokerage row brings only its cash balance here; adding its holdings in the
// loop would count them twice.
CurrentTotals currentTotals(std::span<const AccountRow> rows, const InvestmentValues& investments,
                            std::string_view today) {
  CurrentTotals totals;
  for (const AccountRow& row : rows) {
    if (!row.active) continue;
    if (owesMoney(row.kind)) {
      // Subtracting turns a balance of -500 into 500 owed; a card in credit by 20 lowers the sum
      // by 20.
      totals.liabilities -= row.balance;
    } else if (row.kind == "asset") {
      totals.otherAssets += row.balance;
      AssetProjectionItem item;
      item.value = row.balance;
      item.growthRate = json::numberMember(*row.account, "growthRate");
      item.exclude = json::isTrue(*row.account, "excludeFromProjection");
      totals.assetProjection.push_back(item);
    } else {
      totals.liquid += row.balance;
    }
  }
  totals.invested = investments.now(today);
  return totals;
}

} // namespace quorrel::accounts
