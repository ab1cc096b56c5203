// The dashboard's figures: one scan of the household, then each figure from what it gathered.
#include "client/home/dashboard/figures/dashboard_figures.h"

#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/preferences/display_state.h"
#include "client/home/accounts/figures/investment_values.h"
#include "client/home/dashboard/figures/figure_window.h"
#include "client/home/dashboard/figures/hero_metric.h"
#include "client/home/dashboard/figures/key_figure_tiles.h"
#include "client/home/dashboard/figures/ledger_scan.h"
#include "client/home/display/currency_conversion.h"
#include "client/money/budgets/figures/household_figures.h"

namespace quorrel::dashboard {

// Copies the three choices out of the display state, in the member order of DisplayChoices,
// because the braces fill them by position.
DisplayChoices displayChoicesOf(const display::DisplayState& state) {
  return {state.selectedMonth(), state.displayCurrency(), state.masking()};
}

// Everything is computed from one household, one window and one converter, so the tiles, totals
// and lists agree with each other. Later steps read earlier ones: the cash tile, totals, net worth
// series and recent activity use the scan, while the spent and worth tiles use sums already stored
// in the result.
DashboardFigures dashboardFigures(const DashboardInputs& inputs) {
  const json::Value& settings = inputs.data.settings();
  const std::string& locale = inputs.converter.currencies().locale;
  const FigureWindow window = figureWindow(inputs.display.selectedMonth, inputs.now.today);
  const display::MoneyFormat format(locale, inputs.display.masking);
  // The context bundles what the three tiles share; the window and format locals it is built from
  // must stay alive until the tiles are done.
  const TileContext context{window, inputs.converter, format, inputs.display.mode, locale};

  const LedgerScan scan = scanLedger(inputs.data, inputs.converter, window);
  // The same investment values feed the current totals and the month-end series, so the worth
  // tile's amount and its chart rest on one valuation.
  const accounts::InvestmentValues investments(inputs.data, inputs.converter);

  DashboardFigures figures;
  figures.greeting = greetingFor(inputs.now, json::stringMember(settings, "nickname"), locale);
  // The spending sums are the budget figures', read once per change of the household.
  figures.spending = spendingFigures(budgets::householdFigures(inputs.data)->ledger, window);
  // This has to come before the key figures, since the worth tile takes its net from these totals.
  figures.totals = currentTotals(scan, investments, inputs.converter, window);
  // The setting widens the cash tile from accounts of kind "cash" to all liquid ones, and changes
  // its label too.
  const CashScope cashScope = json::isTrue(settings, "liquidCashCard") ? CashScope::LiquidAccounts
                                                                       : CashScope::CashAccounts;
  // The order cash, spent, worth is a contract: the view picks its recaps by position in this
  // array.
  figures.keyFigures = {
      cashFigure(scan, cashScope, context), spentFigure(figures.spending, context),
      worthFigure(figures.totals.net(),
                  monthEndNetWorth(scan, investments, inputs.converter, window), context)};
  figures.hero = heroMetric(inputs.heroQuery, settings);
  figures.recentActivity = recentActivity(scan);
  figures.upcoming = upcomingBills(inputs.data, window, inputs.converter, format,
                                   inputs.display.mode, locale, UpcomingScope::Home);
  figures.currencyNotes = currencyNotes(inputs.converter, inputs.display.mode);
  return figures;
}

} // namespace quorrel::dashboard
