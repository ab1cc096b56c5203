// The starting position from the account balances, and the income the bills bring in.
#include "client/money/planning/figures/household_position.h"

#include "client/core/bills/bill_amounts.h"
#include "client/core/bills/occurrence_counting.h"
#include "client/core/bills/occurrences.h"
#include "client/core/bills/payment_index.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/accounts/figures/investment_values.h"
#include "client/home/dashboard/figures/figure_window.h"
#include "client/home/dashboard/figures/ledger_scan.h"
#include "client/home/display/currency_conversion.h"

namespace quorrel::planning {

// Works out today's balances and the month's bill income in the home currency. householdPosition
// scans the ledger once, keeps a balance per account for find to look up, and sorts the same
// figures into the totals a projection starts from. recurringMonthlyIncome is separate and reads
// the bills and their payments instead.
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
  const accounts::InvestmentValues investments(data, converter);
  HouseholdPosition position;
  StartPosition& start = position.start;
  for (const dashboard::AccountLedger& ledger : scan.accounts) {
    const double home =
        converter.toHome({ledger.currentBalance(), ledger.currency, 0, today}).amount;
    // Keeps a pointer and views, not copies, so the position must not outlive what they refer to.
    position.accounts.push_back({ledger.account, ledger.id, ledger.kind, home});
    if (ledger.kind == "card" || ledger.kind == "loan") {
      // Debts have negative balances, and subtracting turns them positive: a card at -300 adds 300
      // to liabilities.
      start.liabilities -= home;
    } else if (ledger.isAsset()) {
      start.otherAssets += home;
      AssetItem item;
      item.value = home;
      // A missing rate leaves growthRate unset, which stays distinct from a rate of 0.
      if (const auto rate = json::numberMember(*ledger.account, "growthRate"))
        item.growthRate = rate;
      item.exclude = json::isTrue(*ledger.account, "excludeFromProjection");
      start.assetItems.push_back(item);
    } else {
      start.liquid += home;
    }
  }
  // Investments are valued apart from the ledger balances, so they appear in this total but not in
  // an account's home figure.
  start.invested = investments.now(today);
  return position;
}

double recurringMonthlyIncome(const operations::FinanceData& data,
                              const display::CurrencyConverter& converter, std::string_view today) {
  const std::string month = monthOf(today);
  const bills::PaymentIndex payments(data.billPayments(), month);
  double income = 0;
  const json::Value& householdBills = data.bills();
  if (!householdBills.IsArray()) return 0;
  for (const json::Value& bill : householdBills.GetArray()) {
    if (!bill.IsObject() || json::stringMember(bill, "direction") != "in") continue;
    if (!bills::isActive(bill)) continue;
    // Walks the whole month, including dates after today, and adds up actual occurrences without
    // averaging: a bill of 500 falling five times this month brings 2500, and 2000 in a month with
    // four.
    for (const std::string& date : bills::occurrencesInMonth(bill, month)) {
      // A payment belongs to one occurrence, matched by bill id and date, so skipping one date
      // leaves the bill's others counted.
      const json::Value* payment = payments.find(json::stringMember(bill, "id"), date);
      if (bills::isSkipped(payment)) continue;
      // Each occurrence is converted with its own date and currency, as a recorded payment may
      // differ from the bill.
      income += converter
                    .toHome({bills::occurrenceAmount(bill, payment, date),
                             bills::occurrenceCurrency(bill, payment), 0, date})
                    .amount;
    }
  }
  return income;
}

} // namespace quorrel::planning
