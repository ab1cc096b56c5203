// The sparkline label rule shared by the key figures and the account and holding charts.
#include "client/home/dashboard/figures/sparkline_labels.h"

namespace quorrel::dashboard {

std::vector<LabelSpot> sparklineLabelSpots(std::span<const double> values) {
  std::vector<LabelSpot> spots;
  if (values.empty()) return spots;
  const bool nextIsHigher = values.size() > 1 && values[1] > values[0];
  spots.push_back({0, nextIsHigher ? LabelSide::Below : LabelSide::Above});
  std::size_t highest = 0, lowest = 0;
  for (std::size_t index = 1; index < values.size(); ++index) {
    if (values[index] > values[highest]) highest = index;
    if (values[index] < values[lowest]) lowest = index;
  }
  if (highest != 0) spots.push_back({highest, LabelSide::Above});
  if (lowest != 0 && lowest != highest) spots.push_back({lowest, LabelSide::Below});
  return spots;
}

} // namespace quorrel::dashboard
