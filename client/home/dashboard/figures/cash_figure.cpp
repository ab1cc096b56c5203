// The cash tile: month-end balances of the accounts held in the display currency.
#include "client/home/dashboard/figures/ledger_scan.h"
#include "client/home/dashboard/figures/tile_money.h"
#include "client/home/display/currency_conversion.h"

namespace quorrel::dashboard {
namespace {

bool counts(const AccountLedger& ledger, CashScope scope, std::string_view currency,
            std::string_view home) {
  const std::string_view held = ledger.currency.empty() ? home : ledger.currency;
  if (held != currency) return false;
  if (scope == CashScope::CashAccounts) return ledger.kind == "cash";
  // An asset is a house or a car, not cash: liquid cash leaves it out as well as what is owed.
  return ledger.kind != "card" && ledger.kind != "loan" && ledger.kind != "asset";
}

} // namespace

KeyFigure cashFigure(const LedgerScan& scan, CashScope scope, const TileContext& context) {
  KeyFigure figure;
  figure.id = KeyFigureId::Cash;
  figure.label = scope == CashScope::LiquidAccounts ? "Liquid cash" : "Cash on hand";
  figure.shortLabel = "Cash";
  figure.currency = context.converter.displayCurrency(context.mode);
  figure.trendCaption = "vs last month";
  figure.switchAnnouncement = switchAnnouncement("Cash", context);

  const std::string& home = context.converter.currencies().home;
  for (std::size_t point = kWindowMonths - kCashPoints; point < kWindowMonths; ++point) {
    double total = 0;
    for (const AccountLedger& ledger : scan.accounts)
      if (counts(ledger, scope, figure.currency, home))
        total += ledger.balanceAt(point, context.window);
    figure.series.push_back({context.window.pointDates[point], total});
  }
  const TileMoney money(context.format, figure.currency, TileMoney::Origin::Native);
  const double last = figure.series.back().value;
  money.setAmount(figure, last);
  money.setTrend(figure, last, figure.series[kCashPoints - 2].value, RiseReads::Good);
  money.annotate(figure);
  return figure;
}

} // namespace quorrel::dashboard
