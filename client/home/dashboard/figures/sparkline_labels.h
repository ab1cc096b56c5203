// Which points of an annotated sparkline carry a value label, and on which side.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace quorrel::dashboard {

enum class LabelSide { Above, Below };

struct LabelSpot {
  std::size_t index = 0;
  LabelSide side = LabelSide::Above;
  friend bool operator==(const LabelSpot&, const LabelSpot&) = default;
};

// At most three, in this order: the first point (below when the next point is higher, else
// above); the highest point, the first of equal highs, above, when it is not the first; the
// lowest, the first of equal lows, below, when it is neither the first nor the highest.
std::vector<LabelSpot> sparklineLabelSpots(std::span<const double> values);

} // namespace quorrel::dashboard
