// What every key-figure tile shares: its money texts, labels, trend and currency announcement.
#pragma once

#include "client/home/dashboard/figures/key_figure.h"
#include "client/home/dashboard/figures/key_figure_tiles.h"

#include <string>
#include <string_view>

namespace quorrel::dashboard {

// Money in the tile's currency; amounts converted from home carry a leading "~".
class TileMoney {
public:
  enum class Origin { Native, Converted };
  TileMoney(const display::MoneyFormat& format, std::string_view currency, Origin origin)
      : format_(format), currency_(currency), origin_(origin) {}

  std::string text(double amount, display::MoneyStyle style) const;
  display::HeroFigure hero(double amount) const;

  // The amount and its texts.
  void setAmount(KeyFigure& figure, double amount) const;
  // The value labels of the figure's series.
  void annotate(KeyFigure& figure) const;
  // The trend of `now` against `before`, the change written in the signed compact style.
  void setTrend(KeyFigure& figure, double now, double before, RiseReads rise) const;

private:
  const display::MoneyFormat& format_;
  std::string_view currency_;
  Origin origin_;
};

// "{subject} shown in {code}. Tap to switch to {other}." when the household has a foreign
// currency; empty otherwise.
std::string switchAnnouncement(std::string_view subject, const TileContext& context);

// A figure no rate converts into the display currency shows "—" (still "••••" while masked, so
// masking hides whether a rate is known) and nothing else.
void markUnknown(KeyFigure& figure, display::Masking masking);

} // namespace quorrel::dashboard
