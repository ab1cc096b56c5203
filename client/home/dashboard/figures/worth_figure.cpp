// The net-worth tile: the current net worth and the twelve month-ends before it.
#include "client/home/dashboard/figures/locale_dates.h"
#include "client/home/dashboard/figures/tile_money.h"
#include "client/home/display/currency_conversion.h"

namespace quorrel::dashboard {

// Converts the current net worth at today's rate and each month-end at the rate of its own date.
// If today's value has no rate, markUnknown ends the tile. Otherwise the loop fills the series
// and, beside it, the change from point to point. The trend and the value labels follow the loop
// because both read the series.
KeyFigure worthFigure(double netWorthNow, const std::array<double, kWindowMonths>& monthEnds,
                      const TileContext& context) {
  const FigureWindow& window = context.window;
  constexpr std::size_t kFirstPoint = kWindowMonths - kWorthPoints;
  KeyFigure figure;
  figure.id = KeyFigureId::Worth;
  figure.label = "Net worth";
  figure.shortLabel = "Net worth";
  figure.currency = context.converter.displayCurrency(context.mode);
  figure.trendCaption = "since " + shortMonthName(window.months[kFirstPoint], context.localeTag);
  figure.switchAnnouncement = switchAnnouncement("Net worth", context);

  const auto inDisplay = [&](double home, std::string_view date) {
    return context.converter.homeToDisplay(home, date, context.mode);
  };
  const std::optional<double> now = inDisplay(netWorthNow, window.today);
  if (!now) {
    markUnknown(figure, context.format.masking());
    return figure;
  }
  const bool converted = figure.currency != context.converter.currencies().home;
  const TileMoney money(context.format, figure.currency,
                        converted ? TileMoney::Origin::Converted : TileMoney::Origin::Native);
  money.setAmount(figure, *now);
  figure.accent = *now < 0 ? TileAccent::Negative : TileAccent::Standard;

  SecondarySeries change{"change", {}};
  // The first change is measured from the window's oldest month-end. From a start of 100, points
  // of 120 and 90 give changes of 20 and -30.
  double before = inDisplay(monthEnds[0], window.pointDates[0]).value_or(0);
  for (std::size_t point = kFirstPoint; point < kWindowMonths; ++point) {
    // As each point has its own rate, a change also reflects currency movement: 1000 at home reads
    // 800 at a rate of 1.25 and 1000 at a rate of 1, a change of 200 with nothing earned.
    const double value = inDisplay(monthEnds[point], window.pointDates[point]).value_or(0);
    figure.series.push_back({window.pointDates[point], value});
    change.values.push_back(value - before);
    before = value;
  }
  figure.secondary = std::move(change);
  // Measured from where the series starts, the month the caption names.
  money.setTrend(figure, *now, figure.series.front().value, RiseReads::Good);
  money.annotate(figure);
  return figure;
}

} // namespace quorrel::dashboard
