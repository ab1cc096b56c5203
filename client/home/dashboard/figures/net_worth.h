// The household's current totals and its month-end net worth, in the home currency.
#pragma once

#include "client/home/dashboard/figures/figure_window.h"

#include <array>

namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::dashboard {

struct LedgerScan;
class InvestmentValues;

// Over the active accounts, each balance converted at today's rate (1 for the home currency,
// else the rate timeline's with the default rate as fallback).
struct CurrentTotals {
  double liabilities = 0; // what cards and loans owe, as a positive amount
  double otherAssets = 0; // asset accounts
  double liquid = 0;      // every other kind
  double invested = 0;    // brokerage investments now
  double assets() const { return liquid + invested + otherAssets; }
  double net() const { return assets() - liabilities; }
};

CurrentTotals currentTotals(const LedgerScan& scan, const InvestmentValues& investments,
                            const display::CurrencyConverter& converter,
                            const FigureWindow& window);

// For each month of the window: the balances of the active accounts on its point date, each
// converted at that date's rate, plus the investments' value then (their current value when the
// point is today).
std::array<double, kWindowMonths> monthEndNetWorth(const LedgerScan& scan,
                                                   const InvestmentValues& investments,
                                                   const display::CurrencyConverter& converter,
                                                   const FigureWindow& window);

} // namespace quorrel::dashboard
