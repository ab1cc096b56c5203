// Measuring each day's net against the month's largest ones.
#include "client/money/calendar/figures/heat_map.h"

#include <algorithm>
#include <cmath>

namespace quorrel::calendar {
namespace {

// Colours days by their net in two passes: the first finds the month's largest gain and loss, the
// second scales each grid day against the one of its sign.
constexpr double kFaintest = 0.18;
constexpr double kCent = 0.005;

} // namespace

std::array<HeatTint, 42> heatTints(const MonthGrid& grid) {
  double largestIn = 0;
  double largestOut = 0;
  for (const CalendarDay& day : grid.days) {
    if (!day.inMonth) continue;
    largestIn = std::max(largestIn, day.net);
    largestOut = std::max(largestOut, -day.net);
  }
  // Keeps the division below defined when only a neighbouring month's day has a gain or loss.
  if (largestIn <= 0) largestIn = 1;
  if (largestOut <= 0) largestOut = 1;
  std::array<HeatTint, 42> tints;
  for (std::size_t i = 0; i < grid.days.size(); ++i) {
    const double net = grid.days[i].net;
    if (std::fabs(net) < kCent) continue;
    // With a largest loss of 400, a net of -100 has share 0.25 and intensity 0.5; a net of -4 has
    // root 0.1, raised to 0.18.
    const double share = net > 0 ? net / largestIn : -net / largestOut;
    tints[i] = {net > 0 ? HeatTone::In : HeatTone::Out,
                std::clamp(std::sqrt(share), kFaintest, 1.0)};
  }
  return tints;
}

} // namespace quorrel::calendar
