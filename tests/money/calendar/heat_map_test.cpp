// The heat map's tints: each day against the month's largest in and out, never fainter than 0.18.
#include "client/money/calendar/figures/heat_map.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quorrel::calendar {
namespace {

MonthGrid gridWith(std::initializer_list<std::pair<int, double>> nets, int firstInMonth = 0) {
  MonthGrid grid;
  for (int i = 0; i < 42; ++i)
    grid.days[i].inMonth = i >= firstInMonth && i < firstInMonth + 30;
  for (const auto& [cell, net] : nets)
    grid.days[cell].net = net;
  return grid;
}

TEST(HeatMap, TintsEachDayAgainstTheMonthsLargest) {
  const auto tints = heatTints(gridWith({{3, 400}, {4, 100}, {5, -50}, {6, -200}, {7, 1}, {8, 0}}));
  struct Case {
    int cell;
    HeatTone tone;
    double intensity;
  };
  for (const Case& c : {
           Case{3, HeatTone::In, 1},    // the largest income day
           Case{4, HeatTone::In, 0.5},  // √(100 ÷ 400)
           Case{6, HeatTone::Out, 1},   // the largest spending day
           Case{5, HeatTone::Out, 0.5}, // √(50 ÷ 200)
           Case{7, HeatTone::In, 0.18}, // √(1 ÷ 400) = 0.05, raised to the floor
           Case{8, HeatTone::None, 0},  // nothing happened
       }) {
    EXPECT_EQ(tints[c.cell].tone, c.tone) << c.cell;
    EXPECT_NEAR(tints[c.cell].intensity, c.intensity, 1e-9) << c.cell;
  }
}

TEST(HeatMap, AMonthWithoutSpendingMeasuresAgainstOne) {
  // No negative day in the month: the largest is 1, so half a dollar out the day before the first
  // is √0.5. A neighbouring month's day larger than the month's largest stays at full strength.
  const auto tints = heatTints(gridWith({{2, 10}, {1, -0.5}, {40, 90}}, 2));
  EXPECT_NEAR(tints[1].intensity, std::sqrt(0.5), 1e-9);
  EXPECT_EQ(tints[1].tone, HeatTone::Out);
  EXPECT_NEAR(tints[40].intensity, 1, 1e-9);
}

} // namespace
} // namespace quorrel::calendar
