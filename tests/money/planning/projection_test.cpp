// The projection: loans, purchases, income changes and one-offs over the horizon, risk events in
// their expected form, the target, and today's money.
#include "client/money/planning/figures/decision_schedule.h"
#include "client/money/planning/figures/projection.h"
#include "client/money/planning/figures/risk_schedule.h"

#include <gtest/gtest.h>

namespace quorrel::planning {
namespace {

// Works out plans small enough to check by hand. The first tests look at the schedules, in which
// decisions and risk events become a contribution per month and loans also a balance. The later
// ones run project(), which applies such plans to a start position and returns one point per
// month, index 0 being today. Rates are yearly fractions, so 0.06 means 6 percent.
const std::vector<Decision> kNoDecisions;
const std::vector<RiskEvent> kNoEvents;

Decision loan(double principal, double rate, double term, double start = 1) {
  Decision decision;
  decision.id = "loan";
  decision.name = "Loan";
  decision.kind = DecisionKind::Loan;
  decision.principal = principal;
  decision.annualRate = rate;
  decision.termMonths = term;
  decision.startMonth = start;
  return decision;
}

TEST(Decisions, ALoanAtZeroPercentPaysEvenlyAndClearsAfterItsTerm) {
  const DecisionSchedule schedule = scheduleDecisions({loan(12000, 0, 12)}, 24);
  ASSERT_EQ(schedule.loans.size(), 1u);
  const LoanSummary& summary = schedule.loans[0];
  // 12,000 over 12 months is 1,000 a month. The cash comes in month 1 and the payments in months 2
  // to 13, so the payoff month is start plus term.
  EXPECT_DOUBLE_EQ(summary.monthlyPayment, 1000);
  EXPECT_EQ(summary.payoffMonth, 13);
  EXPECT_TRUE(summary.paidOff);
  EXPECT_DOUBLE_EQ(summary.totalInterest, 0);
  EXPECT_DOUBLE_EQ(schedule.contribution[1], 12000); // the cash received
  for (int month = 2; month <= 13; ++month)
    EXPECT_DOUBLE_EQ(schedule.contribution[month], -1000) << month;
  EXPECT_DOUBLE_EQ(schedule.contribution[14], 0);
  EXPECT_DOUBLE_EQ(schedule.liability[1], 12000);
  EXPECT_DOUBLE_EQ(schedule.liability[7], 6000);
  EXPECT_DOUBLE_EQ(schedule.liability[13], 0);
}

TEST(Decisions, ALoanRunningPastTheHorizonHasNoPayoff) {
  const DecisionSchedule schedule = scheduleDecisions({loan(10000, 0.06, 60)}, 12);
  const LoanSummary& summary = schedule.loans[0];
  EXPECT_FALSE(summary.payoffMonth);
  EXPECT_FALSE(summary.paidOff);
  // At 0.5 percent a month the level payment is 10,000 × 0.005 / (1 - 1.005^-60). Month 12 comes
  // after 11 payments, with about 8,380 still owed.
  EXPECT_NEAR(summary.monthlyPayment, 193.33, 0.01);
  EXPECT_GT(summary.balances[12], 7000);
  // Extra payments clear it sooner.
  Decision faster = loan(10000, 0.06, 60);
  // About 2,193 is now paid a month, so the balance goes 7,857, 5,703, 3,538, 1,362 in months 2 to
  // 5 and is cleared in month 6.
  faster.extraMonthly = 2000;
  EXPECT_EQ(scheduleDecisions({faster}, 12).loans[0].payoffMonth, 6);
}

TEST(Decisions, StartsAndEndsAreKeptInsideTheHorizon) {
  // Month 30 lies past the 24-month horizon, so this loan is dropped whole and one loan is left.
  Decision late = loan(5000, 0, 10, 30);
  Decision early = loan(1200, 0, 12, -3); // counts from month 1
  Decision raise;
  raise.kind = DecisionKind::IncomeChange;
  raise.startMonth = 3;
  raise.monthlyDelta = 100;
  // The end month is the first without the raise: it counts in months 3 and 4, not in 5.
  raise.endMonth = 5;
  Decision oneOff;
  oneOff.kind = DecisionKind::OneOff;
  oneOff.startMonth = 24;
  oneOff.amount = -700;
  const DecisionSchedule schedule = scheduleDecisions({late, early, raise, oneOff}, 24);
  EXPECT_EQ(schedule.loans.size(), 1u);
  EXPECT_DOUBLE_EQ(schedule.contribution[1], 1200);
  EXPECT_DOUBLE_EQ(schedule.contribution[3], -100 + 100);
  EXPECT_DOUBLE_EQ(schedule.contribution[4], -100 + 100);
  EXPECT_DOUBLE_EQ(schedule.contribution[5], -100);
  EXPECT_DOUBLE_EQ(schedule.contribution[24], -700);
}

struct Fixture {
  StartPosition start;
  Assumptions assumptions;
  // The tests rely on the defaults of the other fields adding no growth and no saving, so the net
  // stays at 30,000 until something is planned.
  Fixture() {
    start.liquid = 30000;
    assumptions.horizonYears = 3;
  }
};

// 10,000 stays cash and 20,000 becomes the car, so month 6 still shows 30,000. The value falls
// from the next month by a factor of 0.8^(1/12), which after twelve steps is 0.8: 10,000 + 16,000
// in month 18.
TEST(Projection, ACashPurchaseMovesMoneyIntoTheItemWhichThenLosesValue) {
  Fixture fixture;
  Decision car;
  car.kind = DecisionKind::Purchase;
  car.name = "Car";
  car.startMonth = 6;
  car.price = 20000;
  car.depreciationRate = 0.2;
  const std::vector<Decision> decisions{car};
  const Projection projection =
      project({fixture.start, fixture.assumptions, "2026-12", kNoEvents, decisions, 0});
  EXPECT_DOUBLE_EQ(projection.points[5].net, 30000);
  EXPECT_DOUBLE_EQ(projection.points[6].net, 30000); // the net barely moves at the purchase
  EXPECT_NEAR(projection.points[7].net, 10000 + 20000 * std::pow(0.8, 1.0 / 12), 1e-6);
  EXPECT_LT(projection.points[18].net, projection.points[7].net);
  EXPECT_NEAR(projection.points[18].net, 10000 + 20000 * 0.8, 1e-6); // a year on
  EXPECT_TRUE(projection.loans.empty());
}

TEST(Projection, AWindfallAtMonthTwentyFourRaisesTheNetFromMonthTwentyFive) {
  Fixture fixture;
  RiskEvent windfall;
  windfall.kind = RiskKind::Windfall;
  windfall.probability = 1;
  windfall.amount = 1000;
  windfall.windowStartYear = 1;
  windfall.windowEndYear = 3; // two years: 2,000 expected, at month 24
  const std::vector<RiskEvent> events{windfall};
  const Projection projection =
      project({fixture.start, fixture.assumptions, "2026-12", events, kNoDecisions, 0});
  // Month 24 is the middle of a window from month 12 to 36. The sum booked there shows one point
  // later.
  EXPECT_DOUBLE_EQ(projection.points[24].net, 30000);
  EXPECT_DOUBLE_EQ(projection.points[25].net, 32000);
  EXPECT_DOUBLE_EQ(projection.points[36].net, 32000);
}

TEST(Projection, ExpectedIncomeLossAndRecurringChangeSpreadOverTheHorizon) {
  RiskEvent jobLoss;
  jobLoss.kind = RiskKind::IncomeLoss;
  jobLoss.probability = 0.5;
  jobLoss.durationMonths = 2;
  jobLoss.durationMonthsMax = 4; // 3 months a strike on average
  RiskEvent change;
  change.kind = RiskKind::RecurringChange;
  change.probability = 0.5;
  change.changeAmount = 100;
  change.windowEndYear = 2; // from month 12 on
  const EventSchedule schedule = expectedEvents({jobLoss, change}, 24, 2000);
  // 0.5 × 2 years × 3 months = 3 months of 2,000 over 24 months.
  EXPECT_DOUBLE_EQ(schedule.contribution[0], -250);
  EXPECT_DOUBLE_EQ(schedule.contribution[11], -250);
  EXPECT_DOUBLE_EQ(schedule.contribution[12], -250 + 50);
  // The income loss covers indexes 0 to 23, 6,000 / 24 = 250 each, and has stopped here. The
  // recurring change, 0.5 × 100, goes on.
  EXPECT_DOUBLE_EQ(schedule.contribution[24], 50);
}

TEST(Projection, TargetRealMoneyAndMonthKeys) {
  Fixture fixture;
  fixture.assumptions.monthlyContribution = 1000;
  fixture.assumptions.inflationRate = 0.12;
  fixture.assumptions.targetAmount = 35000;
  const Projection projection =
      project({fixture.start, fixture.assumptions, "2026-12", kNoEvents, kNoDecisions, 0});
  ASSERT_EQ(projection.points.size(), 37u);
  EXPECT_EQ(projection.points[0].month, "2026-12");
  EXPECT_EQ(projection.points[1].month, "2027-01");
  // 30,000 + 5 × 1,000 meets the target exactly, and equality counts. The net before inflation is
  // compared: in today's money month 5 is still below 35,000.
  EXPECT_EQ(projection.monthsToTarget, 5);
  EXPECT_EQ(projection.targetReachedOn, "2027-05");
  EXPECT_NEAR(projection.points[12].real, 42000 / 1.12, 1e-6);
  // A start that already meets the target reaches it at month 0.
  fixture.assumptions.targetAmount = 30000;
  EXPECT_EQ(project({fixture.start, fixture.assumptions, "2026-12", kNoEvents, kNoDecisions, 0})
                .monthsToTarget,
            0);
}

TEST(Projection, AssetsGrowAtTheirOwnRateAndExcludedOnesLeaveAfterToday) {
  StartPosition start;
  start.liquid = 1000;
  start.otherAssets = 3000;
  start.liabilities = 500;
  start.assetItems = {{1000, 0.12, false}, {2000, std::nullopt, true}};
  Assumptions assumptions;
  assumptions.horizonYears = 1;
  assumptions.assetGrowthRate = 0.5;
  const Projection projection =
      project({start, assumptions, "2026-12", kNoEvents, kNoDecisions, 0});
  EXPECT_DOUBLE_EQ(projection.points[0].net, 3500);
  // The first item grows by its own 12 percent to 1,120, not by the shared 50 percent. The
  // excluded 2,000 counts today and is gone here.
  EXPECT_NEAR(projection.points[12].net, 1000 + 1120 - 500, 1e-6);
}

} // namespace
} // namespace quorrel::planning
