// Building the three key-figure tiles from the scanned household.
#pragma once

#include "client/core/preferences/display_currency_mode.h"
#include "client/home/dashboard/figures/figure_window.h"
#include "client/home/dashboard/figures/key_figure.h"

#include <array>
#include <string_view>

namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::dashboard {

struct LedgerScan;
struct SpendingFigures;

struct TileContext {
  const FigureWindow& window;
  const display::CurrencyConverter& converter;
  const display::MoneyFormat& format;
  display::DisplayCurrencyMode mode;
  std::string_view localeTag;
};

// Which accounts the cash tile adds up.
enum class CashScope { CashAccounts, LiquidAccounts };

// "Cash on hand" ("Liquid cash" for the liquid scope): the month-end balances of the six months
// ending with the selected one, of the active accounts held in the display currency (cash
// accounts, or every account that is not a card, loan or asset). No conversion: the tile shows
// just that currency's money.
KeyFigure cashFigure(const LedgerScan& scan, CashScope scope, const TileContext& context);

// "Spent · Dec": the month's spending, its running total by day, the daily amounts ("so far"),
// and the previous month ("last mo") and the usual month ("6-mo avg") when above 0. A rise reads
// as bad.
KeyFigure spentFigure(const SpendingFigures& spending, const TileContext& context);

// "Net worth": the current net worth against the first of the twelve month-end values ending
// with the selected month ("since Jan"), with the month-over-month change ("change").
KeyFigure worthFigure(double netWorthNow, const std::array<double, kWindowMonths>& monthEnds,
                      const TileContext& context);

} // namespace quorrel::dashboard
