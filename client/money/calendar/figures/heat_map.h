// The heat map's tint of each day: how strongly a day's net colours its cell.
#pragma once

#include "client/money/calendar/figures/month_grid.h"

#include <array>

namespace quorrel::calendar {

enum class HeatTone { None, In, Out };

struct HeatTint {
  HeatTone tone = HeatTone::None;
  double intensity = 0; // 0.18 to 1; the cell takes its colour at intensity × 40 %
};

// Each day measured against the month's largest positive and largest negative day net (1 when
// the month has none): √(net ÷ largest), at least 0.18 and at most 1 (a neighbouring month's day
// may outdo this month's). A day whose net is zero is not tinted.
std::array<HeatTint, 42> heatTints(const MonthGrid& grid);

} // namespace quorrel::calendar
