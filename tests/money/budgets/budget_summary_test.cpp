// The Budgets tab's month figures: the bar with its overflow and budget marker, the pace on its
// boundaries, and the lens figures of a row.
#include "client/money/budgets/figures/budget_summary.h"

#include <gtest/gtest.h>

namespace quorrel::budgets {
namespace {

// Sets only the two layout figures these tests depend on: the expected cost and the sum of all
// budgets. Groups, rows and tags stay empty.
BudgetLayout layoutOf(double expected, double budgeted) {
  BudgetLayout layout;
  layout.expected = expected;
  layout.budgetedTotal = budgeted;
  return layout;
}

TEST(BudgetSummary, BarOverflowAndMarker) {
  struct Case {
    const char* name;
    double expected, budgeted, spent;
    // `filled`, `overflow` and `marker` are shares of the bar from 0 to 1, while `left` is an
    // amount of money.
    double filled, overflow, marker, left;
    std::optional<long> used;
  };
  // The bar's full length is the larger of expected and spent. With 500 spent of 400 it stands for
  // 500: 400 / 500 = 0.8 is filled, 100 / 500 = 0.2 overflows, and the marker for 800 is held at
  // the end. `left` stops at 0, while `used` goes on to 125. With nothing expected there is no
  // percentage, and any spend is all overflow.
  const Case cases[] = {
      {"under", 400, 200, 100, 0.25, 0, 0.5, 300, 25},
      {"exactly expected", 400, 400, 400, 1, 0, 1, 0, 100},
      {"over: the overflow shares the scale", 400, 800, 500, 0.8, 0.2, 1, 0, 125},
      {"nothing expected or spent", 0, 0, 0, 0, 0, 0, 0, std::nullopt},
      {"spent with nothing expected", 0, 0, 50, 0, 1, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    // Without a share of the month gone there can be no pace.
    const BudgetSummary summary =
        budgetSummary(layoutOf(c.expected, c.budgeted), c.spent, 0, std::nullopt);
    EXPECT_DOUBLE_EQ(summary.filled, c.filled) << c.name;
    EXPECT_DOUBLE_EQ(summary.overflow, c.overflow) << c.name;
    EXPECT_DOUBLE_EQ(summary.marker, c.marker) << c.name;
    EXPECT_DOUBLE_EQ(summary.left, c.left) << c.name;
    EXPECT_EQ(summary.used, c.used) << c.name;
    EXPECT_FALSE(summary.pace) << c.name;
  }
}

TEST(BudgetSummary, PaceAgainstTheShareOfTheMonthGone) {
  struct Case {
    double spent;
    Pace pace;
  };
  // Halfway through a month expecting 400: the target is 200.
  const Case cases[] = {{221, Pace::Fast},
                        {220, Pace::OnPace},
                        {200, Pace::OnPace},
                        {180, Pace::OnPace},
                        {179, Pace::Easy}};
  for (const Case& c : cases) {
    const BudgetSummary summary = budgetSummary(layoutOf(400, 0), c.spent, 0, 0.5);
    ASSERT_TRUE(summary.pace) << c.spent;
    EXPECT_EQ(*summary.pace, c.pace) << c.spent;
  }
  // Nothing expected means no target, so there is no pace even though 10 was spent.
  EXPECT_FALSE(budgetSummary(layoutOf(0, 0), 10, 0, 0.5).pace);
  EXPECT_EQ(paceName(Pace::Fast), "Spending fast");
  EXPECT_EQ(paceName(Pace::Easy), "Going easy");
  EXPECT_EQ(paceName(Pace::OnPace), "On pace");
}

TEST(BudgetLens, PaceTypicalAndLastMonth) {
  PlacedRow row;
  row.row.budgeted = true;
  row.row.budget = 100;
  row.row.effective = 100;
  row.row.actual = 60;
  row.row.typical = 80;
  row.status = rowStatus(row.row);
  // Each lens is a signed difference from the 60 spent: 60 - 100 * 0.5 = 10 ahead of the pace, 60
  // - 80 = -20 against the typical, and 60 - 50 = 10 against last month.
  LensFigures lens = lensOf(row, 50, 0.5);
  EXPECT_DOUBLE_EQ(*lens.pace, 10);
  EXPECT_DOUBLE_EQ(*lens.typical, -20);
  EXPECT_DOUBLE_EQ(*lens.last, 10);
  // A past month has no pace; nothing last month and nothing now says nothing.
  row.row.actual = 0;
  row.row.typical = 0;
  lens = lensOf(row, 0, std::nullopt);
  EXPECT_FALSE(lens.pace);
  EXPECT_FALSE(lens.typical);
  EXPECT_FALSE(lens.last);
  row.row.budgeted = false;
  // Half the month is gone, but a row without a budget has nothing to be paced against.
  EXPECT_FALSE(lensOf(row, 0, 0.5).pace);
}

} // namespace
} // namespace quorrel::budgets
