// The starting position from the account balances, and the income the bills bring in.
#include "client/money/planning/figures/household_position.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/bill_occurrences.h"
#include "client/core/operations/finance_data.h"
#include "client/home/dashboard/figures/bill_states.h"
#include "client/home/dashboard/figures/figure_window.h"
#include "client/home/dashboard/figures/investment_values.h"
#include "client/home/dashboard/figures/ledger_scan.h"
#include "client/home/display/currency_conversion.h"

namespace quorrel::planning {

const AccountBalance* HouseholdPosition::find(std::string_view id) const {
  for (const AccountBalance& balance : accounts)
    if (balance.id == id) return &balance;
  return nullptr;
}

HouseholdPosition householdPosition(const operations::FinanceData& data,
                                    const display::CurrencyConverter& converter,
                                    std::string_view today) {
  const dashboard::FigureWindow window = dashboard::figureWindow(monthOf(today), today);
  const dashboard::LedgerScan scan = dashboard::scanLedger(data, converter, window);
  const dashboard::InvestmentValues investments(data, converter);
  HouseholdPosition position;
  StartPosition& start = position.start;
  for (const dashboard::AccountLedger& ledger : scan.accounts) {
    const double home =
        converter.toHome({ledger.currentBalance(), ledger.currency, 0, today}).amount;
    position.accounts.push_back({ledger.account, ledger.id, ledger.kind, home});
    if (ledger.kind == "card" || ledger.kind == "loan") {
      start.liabilities -= home;
    } else if (ledger.isAsset()) {
      start.otherAssets += home;
      AssetItem item;
      item.value = home;
      if (const auto rate = json::numberMember(*ledger.account, "growthRate"))
        item.growthRate = rate;
      item.exclude = json::isTrue(*ledger.account, "excludeFromProjection");
      start.assetItems.push_back(item);
    } else {
      start.liquid += home;
    }
  }
  start.invested = investments.now(today);
  return position;
}

double recurringMonthlyIncome(const operations::FinanceData& data,
                              const display::CurrencyConverter& converter, std::string_view today) {
  const std::string month = monthOf(today);
  const std::string first = month + "-01";
  const std::string last = addDays(addMonthsToMonth(month, 1) + "-01", -1);
  const dashboard::BillPayments payments(data.billPayments(), month);
  double income = 0;
  const json::Value& bills = data.bills();
  if (!bills.IsArray()) return 0;
  for (const json::Value& bill : bills.GetArray()) {
    if (!bill.IsObject() || json::stringMember(bill, "direction") != "in") continue;
    if (const json::Value* active = json::member(bill, "active"); active && active->IsFalse())
      continue;
    for (const std::string& date : operations::accounts::billOccurrences(bill, first, last)) {
      const json::Value* payment = payments.find(json::stringMember(bill, "id"), date);
      if (payment && json::isTrue(*payment, "skipped")) continue;
      double amount = dashboard::scheduledAmount(bill, date);
      std::string_view currency = json::stringMember(bill, "currency");
      if (payment)
        if (const auto recorded = json::numberMember(*payment, "amount")) {
          amount = *recorded;
          if (const std::string_view paid = json::stringMember(*payment, "currency"); !paid.empty())
            currency = paid;
        }
      income += converter.toHome({amount, currency, 0, date}).amount;
    }
  }
  return income;
}

} // namespace quorrel::planning
