// Changes, their percent and their trend.
#include "client/home/dashboard/figures/figure_change.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quorrel::dashboard {

FigureChange figureChange(double now, double before) {
  FigureChange change{now - before, std::nullopt};
  if (before == 0) return change;
  const double percent = std::floor(change.delta / before * 100 + 0.5);
  // A tiny earlier figure can make the percent huge; it is held within what an int carries.
  if (std::isfinite(percent)) change.percent = static_cast<int>(std::clamp(percent, -2e9, 2e9));
  return change;
}

std::optional<Trend> trendOf(const FigureChange& change, RiseReads rise, std::string valueText) {
  if (!change.percent) return std::nullopt;
  Trend trend;
  trend.valueText = std::move(valueText);
  trend.text = std::to_string(std::abs(*change.percent)) + "%";
  if (*change.percent == 0) return trend;
  const bool rose = change.delta > 0;
  trend.direction = rose ? TrendDirection::Up : TrendDirection::Down;
  trend.tone = rose == (rise == RiseReads::Good) ? TrendTone::Good : TrendTone::Bad;
  return trend;
}

} // namespace quorrel::dashboard
