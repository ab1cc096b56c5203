// The payoff projection, the amortisation and the year table, on the cases that show where each
// rule bites: a stated zero rate, a payment that only covers the interest, the month cap.
#include "client/home/accounts/figures/payoff_projection.h"

#include <gtest/gtest.h>

namespace quorrel::accounts {
namespace {

struct OneDebtCase {
  const char* name;
  double owed;
  double apr; // a fraction
  double payment;
  double extra;
  bool feasible;
  int months;
  double interest;
  double paid;
};

TEST(PayoffProjection, OneDebt) {
  const OneDebtCase cases[] = {
      {"zero rate as entered", 1000, 0, 100, 0, true, 10, 0, 1000},
      {"payment equals the first month's interest", 1000, 0.24, 20, 0, false, 1200, 20, 1020},
      {"below the interest", 1000, 0.24, 10, 0, false, 1200, 20, 1020},
      {"interest at 12 %", 1000, 0.12, 100, 0, true, 11, 58.98, 1058.98},
      {"an extra shortens it", 1000, 0.12, 100, 100, true, 6, 31.12, 1031.12},
      {"nothing owed", 0.004, 0.2, 50, 0, true, 0, 0, 0},
  };
  for (const OneDebtCase& c : cases) {
    const Debt debt{"card", "Card", c.owed, c.apr, c.payment};
    const PayoffRun run = projectPayoff(
        {&debt, 1}, c.extra, c.extra > 0 ? PayoffStrategy::Avalanche : PayoffStrategy::Baseline);
    EXPECT_EQ(run.feasible, c.feasible) << c.name;
    EXPECT_EQ(run.monthsToDebtFree, c.months) << c.name;
    EXPECT_DOUBLE_EQ(run.totalInterest, c.interest) << c.name;
    EXPECT_DOUBLE_EQ(run.totalPaid, c.paid) << c.name;
  }
}

TEST(PayoffProjection, AvalancheAndSnowballPourTheExtraInTheirOrder) {
  // The small debt has the low rate: avalanche pays the big one first, snowball the small one.
  const Debt debts[] = {{"big", "Big", 2000, 0.24, 50}, {"small", "Small", 300, 0.06, 25}};
  const PayoffRun avalanche = projectPayoff(debts, 200, PayoffStrategy::Avalanche);
  const PayoffRun snowball = projectPayoff(debts, 200, PayoffStrategy::Snowball);
  const PayoffRun baseline = projectPayoff(debts, 200, PayoffStrategy::Baseline);
  ASSERT_TRUE(avalanche.feasible && snowball.feasible && baseline.feasible);
  EXPECT_LT(avalanche.debts[0].monthsToPayoff, snowball.debts[0].monthsToPayoff);
  EXPECT_LT(snowball.debts[1].monthsToPayoff, avalanche.debts[1].monthsToPayoff);
  EXPECT_LT(avalanche.totalInterest, snowball.totalInterest);
  // The baseline ignores the extra and pays only the minimums.
  EXPECT_GT(baseline.monthsToDebtFree, avalanche.monthsToDebtFree);
  EXPECT_EQ(avalanche.monthsToDebtFree,
            std::max(avalanche.debts[0].monthsToPayoff, avalanche.debts[1].monthsToPayoff));
}

TEST(PayoffProjection, ADebtThatNeverClearsMakesTheRunInfeasible) {
  // The second debt's minimum does not cover its interest while the first is cleared early.
  const Debt debts[] = {{"a", "A", 100, 0, 50}, {"b", "B", 1000, 0.24, 10}};
  const PayoffRun run = projectPayoff(debts, 0, PayoffStrategy::Baseline);
  EXPECT_FALSE(run.feasible);
  EXPECT_TRUE(run.debts[0].cleared);
  EXPECT_EQ(run.debts[0].monthsToPayoff, 2);
  EXPECT_FALSE(run.debts[1].cleared);
  EXPECT_EQ(run.debts[1].monthsToPayoff, kPayoffMonthCap);
  EXPECT_EQ(run.monthsToDebtFree, kPayoffMonthCap);
}

TEST(Amortisation, RowsRoundedAndTheLastPaymentOnlyWhatIsLeft) {
  const auto rows = amortise(250, 0, 100);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_DOUBLE_EQ(rows[2].principal, 50);
  EXPECT_DOUBLE_EQ(rows[2].balance, 0);
  const auto charged = amortise(1000, 0.12, 100);
  EXPECT_DOUBLE_EQ(charged[0].interest, 10);
  EXPECT_DOUBLE_EQ(charged[0].principal, 90);
  EXPECT_DOUBLE_EQ(charged[0].balance, 910);
  EXPECT_TRUE(amortise(0.005, 0.1, 10).empty());
  EXPECT_TRUE(amortise(1000, 0.1, 0).empty());
  // 1,000 at 12 % accrues 10 a month: a payment within the tolerance of it never clears.
  EXPECT_TRUE(amortise(1000, 0.12, 10.004).empty());
  EXPECT_FALSE(amortise(1000, 0.12, 10.006).empty());
}

TEST(PayoffYears, SummedByYearAndHiddenAtTheCap) {
  const auto rows = amortise(1300, 0, 100);
  const auto years = payoffYears(rows);
  ASSERT_EQ(years.size(), 2u);
  EXPECT_EQ(years[0].year, 1);
  EXPECT_DOUBLE_EQ(years[0].principal, 1200);
  EXPECT_DOUBLE_EQ(years[0].balanceLeft, 100);
  EXPECT_DOUBLE_EQ(years[1].principal, 100);
  EXPECT_DOUBLE_EQ(years[1].balanceLeft, 0);
  EXPECT_TRUE(showsYearTable(years));

  // 1,200 months is 100 years: too long to show; 1,188 months (99 years) still shows.
  const auto hundred = payoffYears(amortise(1200, 0, 1));
  EXPECT_EQ(hundred.size(), 100u);
  EXPECT_FALSE(showsYearTable(hundred));
  EXPECT_TRUE(showsYearTable(payoffYears(amortise(1188, 0, 1))));
  EXPECT_FALSE(showsYearTable({}));
}

} // namespace
} // namespace quorrel::accounts
