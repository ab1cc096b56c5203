// Texts shared by the key-figure tiles.
#include "client/home/dashboard/figures/tile_money.h"

#include "client/home/display/currency_conversion.h"

#include <vector>

namespace quorrel::dashboard {
namespace {

// Gives the tiles one way to write money, so the amount, hero text, trend and value labels agree
// on currency, style and the conversion mark. A tile either goes through TileMoney or, when no
// rate is known, through markUnknown. TileMoney keeps a reference to the format and a view of the
// currency code, so both must outlive it.
constexpr std::string_view kUnknownAmount = "—";

} // namespace

std::string TileMoney::text(double amount, display::MoneyStyle style) const {
  std::string text = format_.format(amount, currency_, style);
  // The mark would tell a masked amount was converted.
  if (origin_ == Origin::Converted && format_.masking() == display::Masking::Off) return "~" + text;
  return text;
}

display::HeroFigure TileMoney::hero(double amount) const {
  display::HeroFigure figure = format_.hero(amount, currency_);
  if (origin_ == Origin::Converted && format_.masking() == display::Masking::Off)
    figure.text = "~" + figure.text;
  return figure;
}

void TileMoney::setAmount(KeyFigure& figure, double amount) const {
  figure.amount = amount;
  figure.amountText = text(amount, display::MoneyStyle::Full);
  figure.hero = hero(amount);
}

// Needs the series and labelStyle to be set already. Old labels are cleared first, so a second
// call replaces them instead of adding to them.
void TileMoney::annotate(KeyFigure& figure) const {
  std::vector<double> values;
  values.reserve(figure.series.size());
  for (const SparkPoint& point : figure.series)
    values.push_back(point.value);
  figure.labels.clear();
  for (const LabelSpot& spot : sparklineLabelSpots(values))
    figure.labels.push_back({spot.index, spot.side, text(values[spot.index], figure.labelStyle)});
}

// The change is computed from unrounded amounts and only its text is shortened. For a converted
// tile that text carries the mark too.
void TileMoney::setTrend(KeyFigure& figure, double now, double before, RiseReads rise) const {
  const FigureChange change = figureChange(now, before);
  figure.trend = trendOf(change, rise, text(change.delta, display::MoneyStyle::SignedCompact));
}

std::string switchAnnouncement(std::string_view subject, const TileContext& context) {
  const display::HouseholdCurrencies& currencies = context.converter.currencies();
  // With no foreign currency there is nothing to switch to, so the tile announces nothing.
  if (currencies.foreign.empty()) return {};
  const std::string& shown = context.converter.displayCurrency(context.mode);
  const std::string& other = shown == currencies.home ? currencies.foreign : currencies.home;
  return std::string(subject) + " shown in " + shown + ". Tap to switch to " + other + ".";
}

// Resets what depends on an amount and leaves the id, labels, currency, caption and announcement
// as the tile set them, so it can be called after those are filled in.
void markUnknown(KeyFigure& figure, display::Masking masking) {
  const std::string_view shown =
      masking == display::Masking::On ? display::kMaskedAmount : kUnknownAmount;
  figure.known = false;
  figure.amount = 0;
  figure.amountText = shown;
  figure.hero = {std::string(shown), display::HeroTier::Base};
  figure.trend.reset();
  figure.series.clear();
  figure.labels.clear();
  figure.referenceLines.clear();
  figure.secondary.reset();
}

} // namespace quorrel::dashboard
