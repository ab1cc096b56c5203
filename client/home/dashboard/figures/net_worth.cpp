// Net worth from the scanned account ledgers and the investments' values.
#include "client/home/dashboard/figures/net_worth.h"

#include "client/home/accounts/figures/account_rows.h"
#include "client/home/accounts/figures/investment_values.h"
#include "client/home/dashboard/figures/ledger_scan.h"
#include "client/home/display/currency_conversion.h"

#include <vector>

namespace quorrel::dashboard {

// Turns the scanned ledgers into the household's totals now and its worth at each point of the
// window. The current totals go through account rows, while the monthly values are summed here
// from balances, rates and investments. Both need a finished scan, and the monthly values need the
// same window the scan was made with, since its slots follow that window's points.
accounts::CurrentTotals currentTotals(const LedgerScan& scan,
                                      const accounts::InvestmentValues& investments,
                                      const display::CurrencyConverter& converter,
                                      const FigureWindow& window) {
  // The scan already summed every balance; the rows are built from it rather than counted again.
  std::vector<accounts::AccountRow> rows;
  rows.reserve(scan.accounts.size());
  for (const AccountLedger& ledger : scan.accounts)
    rows.push_back(
        accounts::accountRow(*ledger.account, ledger.currentBalance(), converter, window.today));
  return accounts::currentTotals(rows, investments, window.today);
}

std::array<double, kWindowMonths> monthEndNetWorth(const LedgerScan& scan,
                                                   const accounts::InvestmentValues& investments,
                                                   const display::CurrencyConverter& converter,
                                                   const FigureWindow& window) {
  std::array<double, kWindowMonths> worth{};
  for (std::size_t point = 0; point < kWindowMonths; ++point) {
    const std::string& date = window.pointDates[point];
    double total = date == window.today ? investments.now(date) : investments.on(date);
    // The balance stops at the point's date, while currentTotals counts later entries too. With an
    // opening balance of 100, 50 received and 30 dated next week, a point of today gives 150 and
    // the current balance is 120.
    for (const AccountLedger& ledger : scan.accounts)
      total +=
          ledger.balanceAt(point, window) * accounts::homeFactor(ledger.currency, converter, date);
    worth[point] = total;
  }
  return worth;
}

} // namespace quorrel::dashboard
