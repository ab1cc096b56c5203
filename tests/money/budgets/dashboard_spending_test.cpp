// The dashboard's spending tile and recap read the budget figures: a split payment counts under
// each part's category, hidden, ATM and interest entries never count, and both agree with the
// month's sums.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/dashboard/figures/dashboard_figures.h"
#include "client/home/dashboard/spending_recap.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/household_currencies.h"
#include "client/money/budgets/figures/household_figures.h"
#include "client/money/budgets/figures/month_sums.h"

#include <gtest/gtest.h>
#include <memory>

namespace quorrel::budgets {
namespace {

// Passes one household through three readers of December's spending and checks them against each
// other. The same FinanceData goes to the dashboard figures, to the month sums by way of the
// household ledger, and to the recap's split by method and category. Each entry is there to be
// counted, divided or left out, so changing an amount or a date moves several expected values at
// once.
constexpr std::string_view kHousehold = R"({
  "settings": {"homeCurrency": "USD"},
  "transactions": [
    {"id": "t1", "type": "payment", "method": "card", "date": "2026-11-20", "amount": 50, "currency": "USD", "category": "dining"},
    {"id": "t2", "type": "payment", "method": "card", "date": "2026-12-03", "amount": 100, "currency": "USD", "category": "groceries",
     "splits": [{"category": "groceries", "amount": 60}, {"category": "home", "amount": 40}]},
    {"id": "t3", "type": "payment", "method": "cash", "date": "2026-12-03", "amount": 20, "currency": "USD", "category": "dining"},
    {"id": "t4", "type": "payment", "method": "card", "date": "2026-12-04", "amount": 70, "currency": "USD", "category": "dining", "hidden": true},
    {"id": "t5", "type": "payment", "method": "card", "date": "2026-12-04", "amount": 9, "currency": "USD", "category": "interest"},
    {"id": "t6", "type": "payment", "method": "cash", "date": "2026-12-05", "amount": 80, "currency": "USD", "category": "atm"},
    {"id": "t7", "type": "payment", "method": "card", "date": "2026-12-06", "amount": 30, "currency": "EUR", "category": "travel"}
  ]
})";

TEST(DashboardSpending, TileAndRecapAgreeWithTheMonthSums) {
  const operations::FinanceData data =
      operations::toFinanceData(std::make_shared<json::Document>(json::parse(kHousehold)), "local");
  const display::CurrencyConverter converter(display::householdMoneyOf(*data.document()));
  const dashboard::DashboardFigures figures =
      dashboard::dashboardFigures({data, converter, {"2026-12", {}, {}}, {"2026-12-15", 9}, {}});
  // monthKeyNumber returns something that may be empty, and it is dereferenced unchecked here, so
  // the month must be a valid key.
  const MonthSums sums = monthSums(householdFigures(data)->ledger, *monthKeyNumber("2026-12"),
                                   json::emptyObject(), data.accounts());
  // The EUR entry has no rate to count by: 0.
  EXPECT_DOUBLE_EQ(sums.total, 120);
  // Both come to 120: t2's 100 and t3's 20.
  EXPECT_DOUBLE_EQ(figures.spending.month, sums.total);
  EXPECT_DOUBLE_EQ(figures.spending.previousMonth, 50);
  // November is the only earlier month with an entry, so the average is 50 / 1 and not 50 / 6.
  EXPECT_DOUBLE_EQ(figures.spending.sixMonthAverage, 50);
  // There is one value for each day from the 1st up to today, the 15th. Index 2 is 3 December, the
  // date of both t2 and t3.
  ASSERT_EQ(figures.spending.daily.size(), 15u);
  EXPECT_DOUBLE_EQ(figures.spending.daily[2], 120);

  const dashboard::SpendingSplit split = dashboard::spendingSplit(data, "2026-12");
  // The size is asserted first because the lines after it index into the list. The larger amount
  // comes first.
  ASSERT_EQ(split.byMethod.size(), 2u);
  EXPECT_EQ(split.byMethod[0].name, "card");
  EXPECT_DOUBLE_EQ(split.byMethod[0].amount, 100);
  EXPECT_EQ(split.byMethod[0].count, 1); // the unvalued EUR entry is left out
  EXPECT_EQ(split.byMethod[1].name, "cash");
  EXPECT_DOUBLE_EQ(split.byMethod[1].amount, 20);
  // t2 gives 60 to groceries and 40 to home, and its 100 appears nowhere whole. Dining has only
  // t3's 20, since t4 is hidden and t1 belongs to November.
  ASSERT_EQ(split.byCategory.size(), 3u);
  EXPECT_EQ(split.byCategory[0].name, "groceries");
  EXPECT_DOUBLE_EQ(split.byCategory[0].amount, 60);
  EXPECT_EQ(split.byCategory[1].name, "home");
  EXPECT_DOUBLE_EQ(split.byCategory[1].amount, 40);
  EXPECT_EQ(split.byCategory[2].name, "dining");
  EXPECT_DOUBLE_EQ(split.byCategory[2].amount, 20);
  // A month that does not exist gives an empty split instead of an error.
  EXPECT_TRUE(dashboard::spendingSplit(data, "2026-13").byCategory.empty());
}

} // namespace
} // namespace quorrel::budgets
