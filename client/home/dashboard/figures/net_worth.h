// The household's current totals and its month-end net worth, in the home currency.
#pragma once

#include "client/home/accounts/figures/current_totals.h"
#include "client/home/dashboard/figures/figure_window.h"

#include <array>

namespace quorrel::display {
class CurrencyConverter;
}
namespace quorrel::accounts {
class InvestmentValues;
}

namespace quorrel::dashboard {

struct LedgerScan;

// The accounts' current totals over the scanned active accounts' balances.
accounts::CurrentTotals currentTotals(const LedgerScan& scan,
                                      const accounts::InvestmentValues& investments,
                                      const display::CurrencyConverter& converter,
                                      const FigureWindow& window);

// For each month of the window: the balances of the active accounts on its point date, each
// converted at that date's rate, plus the investments' value then (their current value when the
// point is today).
std::array<double, kWindowMonths> monthEndNetWorth(const LedgerScan& scan,
                                                   const accounts::InvestmentValues& investments,
                                                   const display::CurrencyConverter& converter,
                                                   const FigureWindow& window);

} // namespace quorrel::dashboard
