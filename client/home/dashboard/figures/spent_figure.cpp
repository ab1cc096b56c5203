// The spending tile: the selected month's spending, day by day, against its references.
#include "client/home/dashboard/figures/locale_dates.h"
#include "client/home/dashboard/figures/spending_figures.h"
#include "client/home/dashboard/figures/tile_money.h"
#include "client/home/display/currency_conversion.h"

namespace quorrel::dashboard {

// Turns home-currency sums into a display-currency tile using one rate, taken at the window's last
// point date. Without a rate, markUnknown finishes the tile early and just its labels, caption,
// currency and announcement remain. Otherwise TileMoney writes the amount and trend, the loop
// fills the series, and the value labels come last because they are read off the finished series.
KeyFigure spentFigure(const SpendingFigures& spending, const TileContext& context) {
  const FigureWindow& window = context.window;
  KeyFigure figure;
  figure.id = KeyFigureId::Spent;
  figure.label = "Spent · " + shortMonthName(window.selectedMonth, context.localeTag);
  figure.shortLabel = "Spending";
  figure.currency = context.converter.displayCurrency(context.mode);
  figure.trendCaption = "vs last month";
  figure.switchAnnouncement = switchAnnouncement("Spending", context);

  // Spending is summed in the home currency; the month's figures convert at one rate so the
  // running total, the days and the references stay comparable.
  const std::optional<double> rate =
      context.converter.homeToDisplay(1, window.pointDates.back(), context.mode);
  if (!rate) {
    markUnknown(figure, context.format.masking());
    return figure;
  }
  const bool converted = figure.currency != context.converter.currencies().home;
  const TileMoney money(context.format, figure.currency,
                        converted ? TileMoney::Origin::Converted : TileMoney::Origin::Native);
  // The rate is what one home unit is worth in the display currency: 0.8 turns 50 spent into 40.
  money.setAmount(figure, spending.month * *rate);
  money.setTrend(figure, spending.month * *rate, spending.previousMonth * *rate, RiseReads::Bad);

  SecondarySeries daily{"so far", {}};
  double runningTotal = 0;
  for (std::size_t day = 0; day < spending.daily.size(); ++day) {
    const double amount = spending.daily[day] * *rate;
    runningTotal += amount;
    const std::string dayOfMonth = std::to_string(day + 1);
    // The series is cumulative while the secondary one keeps the single days: 10, 0 and 5 plot as
    // 10, 10 and 15. Days below ten get a leading zero, so the 7th ends in -07.
    figure.series.push_back(
        {window.selectedMonth + (dayOfMonth.size() == 1 ? "-0" : "-") + dayOfMonth, runningTotal});
    daily.values.push_back(amount);
  }
  figure.secondary = std::move(daily);
  // A reference of 0 means no spending or no earlier months to average, so it gets no line.
  for (const auto& [label, value] : {std::pair{"last mo", spending.previousMonth},
                                     std::pair{"6-mo avg", spending.sixMonthAverage}})
    if (value > 0)
      figure.referenceLines.push_back(
          {label, value * *rate, money.text(value * *rate, figure.labelStyle)});
  money.annotate(figure);
  return figure;
}

} // namespace quorrel::dashboard
