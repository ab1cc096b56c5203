// The goals' figures: saved amounts, statuses, monthly needs, pace, pay-down goals and the
// capacity of a typical month, for a household on 15 December 2026.
#include "client/core/json.h"
#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/household_currencies.h"
#include "client/money/goals/figures/goal_figures.h"
#include "client/money/planning/figures/average_month.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace quorrel::goals {
namespace {

// Checks the goal figures against hand-worked numbers, with today fixed in the middle of December
// 2026. The helpers goal, deposit and entry write JSON text, Household joins it with the accounts
// and settings into one document, and figures() computes the goals and the capacity from that. One
// test also calls planning::averageMonth directly, so that the capacity can be traced back to the
// history behind it.
constexpr std::string_view kToday = "2026-12-15";

// The card owes 500, held as a negative balance, and the store card owes nothing; the pay-down
// goals use both.
constexpr std::string_view kAccounts = R"([
  {"id":"bank","name":"Everyday","kind":"bank","openingBalance":5000,"currency":"USD","active":true},
  {"id":"card","name":"Visa","kind":"card","openingBalance":-500,"currency":"USD","active":true},
  {"id":"paid","name":"Store card","kind":"card","openingBalance":0,"currency":"USD","active":true}])";

struct Household {
  // The arguments are pasted into the JSON, so each must be the text of a whole array. converter
  // is made from data, which is why data is declared first.
  explicit Household(const std::string& goals, const std::string& contributions = "[]",
                     const std::string& transactions = "[]")
      : data(operations::toFinanceData(
            std::make_shared<json::Document>(json::parse(
                R"({"settings":{"homeCurrency":"USD"},"accounts":)" + std::string(kAccounts) +
                R"(,"goals":)" + goals + R"(,"goalContributions":)" + contributions +
                R"(,"transactions":)" + transactions + "}")),
            "local")),
        converter(display::householdMoneyOf(*data.document())) {}

  GoalFigures figures() const { return goalFigures(data, converter, kToday); }

  operations::FinanceData data;
  display::CurrencyConverter converter;
};

// The id doubles as the name. extra must hold at least one member, because a comma is written
// before it.
std::string goal(std::string_view id, std::string_view extra) {
  return R"({"id":")" + std::string(id) + R"(","name":")" + std::string(id) +
         R"(","currency":"USD","active":true,"createdAt":"2026-06-15T09:00:00.000Z",)" +
         std::string(extra) + "}";
}

// A negative amount is a withdrawal. The id is made of the date and the whole part of the amount,
// so two deposits alike in both would share it.
std::string deposit(std::string_view goalId, double amount, std::string_view date) {
  return R"({"id":"c-)" + std::string(date) + std::to_string(static_cast<int>(amount)) +
         R"(","goalId":")" + std::string(goalId) + R"(","date":")" + std::string(date) +
         R"(","amount":)" + json::numberToString(amount) + R"(,"currency":"USD"})";
}

TEST(GoalFigures, MonthlyNeededCountsCalendarMonthsAndRoundsUp) {
  struct Case {
    const char* name;
    std::string goal;
    std::string contributions;
    std::optional<double> needed;
  };
  // December to June is 6 calendar months whatever the day: 1200 / 6 = 200, and with 1,150 saved
  // 50 / 6 = 8.33 rounds up to 9. A deadline this month or already past asks for the whole
  // remainder, 300 and 1200. Saving more than the target gives 0, not a negative need, and a goal
  // with no date has no figure at all.
  const Case cases[] = {
      {"six months, nothing saved", goal("g", R"("target":1200,"targetDate":"2027-06-01")"), "[]",
       200},
      {"six months, 1,150 saved", goal("g", R"("target":1200,"targetDate":"2027-06-30")"),
       "[" + deposit("g", 1150, "2026-07-01") + "]", 9},
      {"deadline this month", goal("g", R"("target":1200,"targetDate":"2026-12-31")"),
       "[" + deposit("g", 900, "2026-07-01") + "]", 300},
      {"deadline passed", goal("g", R"("target":1200,"targetDate":"2026-10-01")"), "[]", 1200},
      {"already funded", goal("g", R"("target":100,"targetDate":"2027-06-01")"),
       "[" + deposit("g", 150, "2026-07-01") + "]", 0},
      {"open-ended", goal("g", R"("target":1200)"), "[]", std::nullopt},
  };
  for (const Case& c : cases) {
    const GoalFigures figures = Household("[" + c.goal + "]", c.contributions).figures();
    ASSERT_EQ(figures.goals.size(), 1u) << c.name;
    EXPECT_EQ(figures.goals[0].monthlyNeeded, c.needed) << c.name;
  }
}

TEST(GoalFigures, RootedGoalsCountTheAccountUpToTheEarmark) {
  const GoalFigures figures =
      Household("[" + goal("a", R"("target":9000,"accountId":"bank","accountPortion":2000)") + "," +
                    goal("b", R"("target":9000,"accountId":"bank")") + "," +
                    goal("c", R"("target":9000,"accountId":"card")") + "]",
                "[" + deposit("b", 100, "2026-12-01") + "]")
          .figures();
  ASSERT_EQ(figures.goals.size(), 3u);
  // The earmark caps what the account adds: 2000 of the 5000 in the bank.
  EXPECT_EQ(figures.goals[0].saved, 2000);
  EXPECT_EQ(figures.goals[0].rootedAccountName, "Everyday");
  EXPECT_EQ(figures.goals[1].saved, 5100); // the whole balance and a deposit
  EXPECT_EQ(figures.goals[2].saved, 0);    // a card's balance never counts below 0
}

TEST(GoalFigures, AWithdrawalLowersSavedAndCanPutAGoalBehind) {
  // Half of the year from June to June has gone: 600 keeps a 1,200 goal on track.
  const std::string plan = goal("g", R"("target":1200,"targetDate":"2027-06-15")");
  const std::string deposits = deposit("g", 700, "2026-08-01");
  const GoalFigures before = Household("[" + plan + "]", "[" + deposits + "]").figures();
  // The ramp has reached 183 / 365 of 1,200, about 602. The 700 saved is above it, and the 400
  // left after the withdrawal below is under it.
  EXPECT_EQ(before.goals[0].status, GoalStatus::OnTrack);
  EXPECT_EQ(before.goals[0].tone, GoalTone::In);
  const GoalFigures after =
      Household("[" + plan + "]", "[" + deposits + "," + deposit("g", -300, "2026-12-10") + "]")
          .figures();
  EXPECT_EQ(after.goals[0].saved, 400);
  EXPECT_EQ(after.goals[0].status, GoalStatus::Behind);
  EXPECT_NEAR(*after.goals[0].rampFraction, 183.0 / 365, 1e-9);
}

TEST(GoalFigures, PayDownGoalsFollowTheLiveBalance) {
  const GoalFigures figures =
      Household("[" + goal("owes", R"("kind":"payDown","target":2000,"accountId":"card")") + "," +
                goal("clear", R"("kind":"payDown","target":800,"accountId":"paid")") + "]")
          .figures();
  ASSERT_EQ(figures.goals.size(), 2u);
  // Picked by id, so the test does not depend on the order of the two.
  const GoalView& clear = figures.goals[0].id == "clear" ? figures.goals[0] : figures.goals[1];
  const GoalView& owes = figures.goals[0].id == "owes" ? figures.goals[0] : figures.goals[1];
  EXPECT_EQ(clear.status, GoalStatus::Met);
  // Saved is the target less what is owed: 800 - 0 here, and 2000 - 500 = 1500 for the other goal,
  // which is 0.75 of its target.
  EXPECT_EQ(clear.saved, 800);
  EXPECT_EQ(owes.status, GoalStatus::NoDeadline);
  EXPECT_EQ(owes.owed, 500);
  EXPECT_EQ(owes.saved, 1500);
  EXPECT_DOUBLE_EQ(owes.progress, 0.75);
  EXPECT_FALSE(owes.monthlyNeeded);
  EXPECT_FALSE(owes.velocity);
}

TEST(GoalFigures, PaceAveragesTheLastThreeMonthsOverTheGoalsAge) {
  const std::string young =
      R"({"id":"g","name":"g","currency":"USD","active":true,"target":3000,"targetDate":"2027-02-01","createdAt":"2026-11-10T09:00:00.000Z"})";
  const GoalFigures figures =
      Household("[" + young + "]",
                "[" + deposit("g", 100, "2026-11-20") + "," + deposit("g", 200, "2026-12-05") +
                    "," + deposit("g", 50, "2026-12-20") + "]") // after today: not counted
          .figures();
  const GoalView& view = figures.goals[0];
  // The goal dates from November, so 100 + 200 is divided by two months and not three.
  EXPECT_EQ(view.velocity, 150);
  // 2,650 left at 150 a month: 18 months, from a deadline in February 16 months late.
  EXPECT_EQ(view.eta, "2028-06-15");
  // Counted in calendar months from February 2027 to June 2028; the later day of the month does
  // not add one.
  EXPECT_EQ(view.etaMonthsLate, 16);
  EXPECT_EQ(view.tone, GoalTone::Out);
}

TEST(GoalFigures, SortedByDeadlineThenNameWithOpenEndedLast) {
  const GoalFigures figures =
      Household("[" + goal("Open", R"("target":10)") + "," +
                goal("Later", R"("target":10,"targetDate":"2027-09-01")") + "," +
                goal("Beta", R"("target":10,"targetDate":"2027-03-01")") + "," +
                goal("Alpha", R"("target":10,"targetDate":"2027-03-01")") + "," +
                R"({"id":"gone","name":"Gone","target":5,"active":false})" + "]")
          .figures();
  std::vector<std::string_view> order;
  for (const GoalView& view : figures.goals)
    order.push_back(view.name);
  // Alpha and Beta share a deadline and fall back to the name. The inactive goal is left out.
  EXPECT_EQ(order, (std::vector<std::string_view>{"Alpha", "Beta", "Later", "Open"}));
  EXPECT_EQ(figures.capacity.nextDeadline, 0u);
}

// The id is the type and the date, so two entries of one type need different days.
std::string entry(std::string_view type, double amount, std::string_view date) {
  return R"({"id":")" + std::string(type) + std::string(date) + R"(","type":")" +
         std::string(type) + R"(","amount":)" + json::numberToString(amount) +
         R"(,"currency":"USD","date":")" + std::string(date) +
         R"(","category":"groceries","method":"card"})";
}

TEST(GoalCapacity, TwoMonthsOfHistoryDivideIncomeByTwo) {
  // October and November are the history; December is still running, so its 400 stays out of the
  // average. Income is 6000 / 2 = 3000 and spending 2000 / 2 = 1000.
  const std::string transactions =
      "[" + entry("income", 3000, "2026-10-01") + "," + entry("income", 3000, "2026-11-01") + "," +
      entry("payment", 1000, "2026-10-05") + "," + entry("payment", 1000, "2026-11-05") + "," +
      entry("payment", 400, "2026-12-05") + "]"; // this month
  const Household household("[" + goal("g", R"("target":1200,"targetDate":"2027-06-01")") + "]",
                            "[]", transactions);
  const planning::AverageMonth average =
      planning::averageMonth(household.data, household.converter, "2026-12");
  EXPECT_EQ(average.historyMonths, 2);
  EXPECT_EQ(average.income, 3000);
  EXPECT_EQ(average.spend, 1000);
  const Capacity capacity = household.figures().capacity;
  // 3000 - 1000 = 2000 is left in a typical month. The goal needs 1200 / 6 = 200 of it, which
  // gives a headroom of 1800 and a share of 200 / 2000 = 0.1.
  EXPECT_EQ(capacity.typicalNet, 2000);
  EXPECT_EQ(capacity.totalNeeded, 200);
  EXPECT_EQ(capacity.headroom, 1800);
  EXPECT_TRUE(capacity.affordable());
  // The scale matches the larger of the net and the need: 2000 here, and 200 in the test below,
  // where the net is 0.
  EXPECT_EQ(capacity.scale, 2000);
  EXPECT_DOUBLE_EQ(*household.figures().goals[0].capacityShare, 0.1);
}

TEST(GoalCapacity, NoHistoryAndAShortfall) {
  const Household household("[" + goal("g", R"("target":1200,"targetDate":"2027-06-01")") + "]");
  const Capacity capacity = household.figures().capacity;
  // With no transactions the net is 0, so the whole need of 200 becomes the shortfall. There is no
  // net to take a share of either, and capacityShare stays empty.
  EXPECT_EQ(capacity.typicalNet, 0);
  EXPECT_EQ(capacity.headroom, -200);
  EXPECT_FALSE(capacity.affordable());
  EXPECT_EQ(capacity.scale, 200);
  EXPECT_FALSE(household.figures().goals[0].capacityShare);
}

TEST(GoalCapacity, DeadlineCountdown) {
  // Days are shown up to 99. From 100 on they become whole months rounded down, so 100 gives 3 and
  // 400 gives 13.
  const std::pair<std::int64_t, std::string_view> cases[] = {
      {-1, "overdue"}, {0, "due today"}, {1, "1 day"}, {2, "2 days"},
      {99, "99 days"}, {100, "3mo"},     {400, "13mo"}};
  for (const auto& [days, text] : cases)
    EXPECT_EQ(deadlineCountdown(days), text) << days;
}

} // namespace
} // namespace quorrel::goals
