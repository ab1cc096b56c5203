// Net worth from the scanned account ledgers and the investments' values.
#include "client/home/dashboard/figures/net_worth.h"

#include "client/home/dashboard/figures/investment_values.h"
#include "client/home/dashboard/figures/ledger_scan.h"
#include "client/home/display/currency_conversion.h"

namespace quorrel::dashboard {
namespace {

// Home-currency units per unit of the account's currency on a date.
double factorOf(const AccountLedger& ledger, const display::CurrencyConverter& converter,
                std::string_view date) {
  const display::HouseholdCurrencies& currencies = converter.currencies();
  if (ledger.currency.empty() || ledger.currency == currencies.home) return 1;
  return converter.timeline().rateAt(date, currencies.defaultRate);
}

} // namespace

CurrentTotals currentTotals(const LedgerScan& scan, const InvestmentValues& investments,
                            const display::CurrencyConverter& converter,
                            const FigureWindow& window) {
  CurrentTotals totals;
  for (const AccountLedger& ledger : scan.accounts) {
    const double balance = ledger.currentBalance() * factorOf(ledger, converter, window.today);
    if (ledger.kind == "card" || ledger.kind == "loan")
      totals.liabilities -= balance;
    else if (ledger.isAsset())
      totals.otherAssets += balance;
    else
      totals.liquid += balance;
  }
  totals.invested = investments.now(window.today);
  return totals;
}

std::array<double, kWindowMonths> monthEndNetWorth(const LedgerScan& scan,
                                                   const InvestmentValues& investments,
                                                   const display::CurrencyConverter& converter,
                                                   const FigureWindow& window) {
  std::array<double, kWindowMonths> worth{};
  for (std::size_t point = 0; point < kWindowMonths; ++point) {
    const std::string& date = window.pointDates[point];
    double total = date == window.today ? investments.now(date) : investments.on(date);
    for (const AccountLedger& ledger : scan.accounts)
      total += ledger.balanceAt(point, window) * factorOf(ledger, converter, date);
    worth[point] = total;
  }
  return worth;
}

} // namespace quorrel::dashboard
