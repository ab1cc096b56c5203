// The budget overview's veins: the seven largest expected costs, the rest folded with `other`,
// each filled by its spend, and the two counts.
#include "client/money/budgets/figures/budget_overview.h"

#include <gtest/gtest.h>

namespace quorrel::budgets {
namespace {

BudgetRow row(std::string category, double expected, double actual) {
  BudgetRow each;
  each.category = std::move(category);
  each.expected = expected;
  each.actual = actual;
  return each;
}

TEST(BudgetOverview, SevenLargestVeinsAndTheRestFoldedWithOther) {
  const std::vector<BudgetRow> rows = {
      row("rent", 1000, 1000), row("other", 500, 40), row("a", 90, 0),   row("b", 80, 100),
      row("c", 70, 35),        row("d", 60, 0),       row("e", 50, 10),  row("f", 40, 0),
      row("g", 30, 45),        row("h", 20, 5),       row("none", 0, 25)};
  const BudgetOverview overview = budgetOverview(rows);
  ASSERT_EQ(overview.veins.size(), 8u);
  const std::vector<std::string> names = {"rent", "a", "b", "c", "d", "e", "f", "other"};
  for (std::size_t index = 0; index < names.size(); ++index)
    EXPECT_EQ(overview.veins[index].name, names[index]);
  const Vein& other = overview.veins.back();
  EXPECT_EQ(other.expected, 500 + 30 + 20);
  EXPECT_EQ(other.spent, 40 + 45 + 5);
  EXPECT_DOUBLE_EQ(other.fill, 90.0 / 550);
  EXPECT_DOUBLE_EQ(overview.veins[0].fill, 1); // exactly spent is full, not over
  EXPECT_FALSE(overview.veins[0].over);
  EXPECT_DOUBLE_EQ(overview.veins[2].fill, 1); // b: over is still a full vein
  EXPECT_TRUE(overview.veins[2].over);
  EXPECT_DOUBLE_EQ(overview.veins[3].fill, 0.5);
  EXPECT_EQ(overview.withSpending, 5); // rent, b, c, e, other
  EXPECT_EQ(overview.overBudget, 1);
}

TEST(BudgetOverview, FewRowsNeedNoOtherVein) {
  const BudgetOverview overview = budgetOverview({row("rent", 1000, 0), row("fuel", 0, 30)});
  ASSERT_EQ(overview.veins.size(), 1u);
  EXPECT_EQ(overview.withSpending, 0);
  EXPECT_EQ(budgetOverview({}).veins.size(), 0u);
}

} // namespace
} // namespace quorrel::budgets
