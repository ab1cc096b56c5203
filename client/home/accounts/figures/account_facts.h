// Facts about one account that its card and history view show: what its linked loans owe, what
// its bills come to in a month, and what its investments are worth.
#pragma once

#include "client/core/json.h"
#include "client/home/accounts/figures/account_rows.h"

#include <span>
#include <string_view>

namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::accounts {

// Over the active loans whose `linkedAssetId` is the asset: the sum of what each owes
// (max(0, −balance)) in the home currency.
double owedOnLinkedLoans(std::string_view assetId, std::span<const AccountRow> rows);

struct MonthlyBills {
  double income = 0; // bills of direction `in`
  double bills = 0;  // every other bill
  bool any() const { return income > 0 || bills > 0; }
};

// Over the account's active recurring bills: each one's amount in force today (its schedule's,
// else `amount`), in the home currency, times its periods per year (weekly 52, biweekly 26,
// monthly 12, quarterly 4, semiannual 2, yearly 1), divided by 12.
MonthlyBills monthlyBills(const json::Value& bills, std::string_view accountId,
                          const display::CurrencyConverter& converter, std::string_view today);

// Whether an active bill is paid from or into the account.
bool hasActiveBill(const json::Value& bills, std::string_view accountId);

} // namespace quorrel::accounts
