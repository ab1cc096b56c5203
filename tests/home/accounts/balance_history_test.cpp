// An account's balance over time and the chart's ranges.
#include "client/core/json_access.h"
#include "client/home/accounts/figures/account_activity.h"
#include "client/home/accounts/figures/account_entries.h"
#include "client/home/accounts/figures/balance_history.h"
#include "tests/home/accounts/accounts_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::accounts {
namespace {

using testing::Household;

// One household serves the running balance and the activity list, both built from the entries that
// `accountEntries` gathers for an account up to a given day. The running balance then becomes
// points by date, and a chart range cuts such points to a window. The bank has two entries on one
// day, a transfer out and a monthly autopaid bill, so the order and the merging of entries show in
// the results. The house has recorded values in place of entries, listed newest first.
constexpr std::string_view kHousehold = R"({
  "settings": {"homeCurrency": "USD"},
  "accounts": [
    {"id": "bank", "kind": "bank", "currency": "USD", "openingBalance": 100},
    {"id": "save", "kind": "savings", "currency": "USD", "openingBalance": 0},
    {"id": "house", "kind": "asset", "currency": "USD", "openingBalance": 5,
     "valueHistory": [{"date": "2026-02-01", "value": 7}, {"date": "2025-06-01", "value": 5}]}],
  "transactions": [
    {"id": "t1", "type": "payment", "amount": 10, "currency": "USD", "accountId": "bank", "date": "2026-01-05", "createdAt": "2026-01-05T10:00:00.000Z"},
    {"id": "t2", "type": "income", "amount": 50, "currency": "USD", "accountId": "bank", "date": "2026-01-05", "createdAt": "2026-01-05T11:00:00.000Z"},
    {"id": "t3", "type": "payment", "amount": 5, "currency": "USD", "accountId": "bank", "date": "2026-03-01", "createdAt": "2026-03-01T09:00:00.000Z"}],
  "transfers": [
    {"id": "x1", "fromAccountId": "bank", "toAccountId": "save", "amount": 20, "currency": "USD", "date": "2026-02-10", "createdAt": "2026-02-10T09:00:00.000Z"}],
  "bills": [{"id": "rent", "name": "Rent", "accountId": "bank", "active": true, "recurring": true, "frequency": "monthly",
             "dueDay": 15, "startDate": "2026-02-15", "amount": 30, "currency": "USD", "autoPay": true, "estimate": false, "direction": "out"}]
})";

// The bank opens at 100. January 5 merges -10 and +50 into one point at 140, the transfer of 20
// gives 120, the rent of 30 gives 90 and the March payment of 5 gives 85. The opening balance gets
// no point of its own.
TEST(BalanceHistory, RunningBalanceAfterEachDateWithCountedBills) {
  const Household household(kHousehold);
  // With March 10 as the day, the rent due on February 15 counts and the one due on March 15 does
  // not.
  const AccountEntries bank =
      accountEntries(household.data, household.data.accounts()[0], "2026-03-10");
  const auto points = balancePoints(bank, household.data.settings());
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[0].date, "2026-01-05");
  EXPECT_DOUBLE_EQ(points[0].value, 140);
  EXPECT_EQ(points[1].date, "2026-02-10");
  EXPECT_DOUBLE_EQ(points[1].value, 120);
  EXPECT_EQ(points[2].date, "2026-02-15");
  EXPECT_DOUBLE_EQ(points[2].value, 90);
  EXPECT_DOUBLE_EQ(points[3].value, 85);
  // An asset's recorded values, in date order.
  const AccountEntries house =
      accountEntries(household.data, household.data.accounts()[2], "2026-03-10");
  // An asset's points are its recorded values themselves, so the opening balance of 5 is not added
  // to them.
  const auto values = balancePoints(house, household.data.settings());
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].date, "2025-06-01");
  EXPECT_DOUBLE_EQ(values[1].value, 7);
}

// Seen from March 10, the month starts on February 10, between two points. The value 2 of January
// 20 still held then, so it is repeated with the start's date, and the line begins at the edge of
// the chart.
TEST(BalanceHistory, ARangeStartsWithTheLastEarlierValue) {
  const std::vector<BalancePoint> points = {
      {"2025-01-10", 1}, {"2026-01-20", 2}, {"2026-02-20", 3}, {"2026-03-05", 4}};
  struct Case {
    const char* range;
    std::vector<BalancePoint> shown;
  };
  // For the year to date, the value carried to January 1 is the 1 recorded in January 2025. All
  // has no start date, so it adds no point, and a name that isn't known gives the same result.
  const Case cases[] = {
      {"1M", {{"2026-02-10", 2}, {"2026-02-20", 3}, {"2026-03-05", 4}}},
      {"YTD", {{"2026-01-01", 1}, {"2026-01-20", 2}, {"2026-02-20", 3}, {"2026-03-05", 4}}},
      {"1Y", {{"2025-03-10", 1}, {"2026-01-20", 2}, {"2026-02-20", 3}, {"2026-03-05", 4}}},
      {"All", points},
      {"unknown reads as All", points},
  };
  for (const Case& c : cases) {
    const auto shown = pointsInRange(points, chartRangeNamed(c.range), "2026-03-10");
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(shown.size(), c.shown.size()) << c.range;
    for (std::size_t index = 0; index < shown.size(); ++index) {
      EXPECT_EQ(shown[index].date, c.shown[index].date) << c.range;
      EXPECT_DOUBLE_EQ(shown[index].value, c.shown[index].value) << c.range;
    }
  }
  // A point on the start itself needs no other.
  const std::vector<BalancePoint> onStart = {{"2026-01-01", 5}, {"2026-02-01", 6}};
  // A carried point here would put two points on January 1 and give a size of 3.
  EXPECT_EQ(pointsInRange(onStart, ChartRange::YearToDate, "2026-03-10").size(), 2u);
  // The first list runs from January 2025 to March 2026, the second covers a single month.
  EXPECT_TRUE(spansMoreThanAYear(points));
  EXPECT_FALSE(spansMoreThanAYear(onStart));
}

TEST(AccountActivity, NewestFirstWithRecurringAndTransfers) {
  const Household household(kHousehold);
  const AccountEntries entries =
      accountEntries(household.data, household.data.accounts()[0], "2026-03-10");
  const std::vector<ActivityItem> items = accountActivity(entries, household.data.settings());
  // Three transactions, the transfer and the one rent that has come due make five.
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].date, "2026-03-01");
  EXPECT_EQ(items[1].kind, ActivityKind::Recurring);
  // The bill is stored as a positive 30 going out, so its effect on the account is -30.
  EXPECT_DOUBLE_EQ(items[1].effect, -30);
  EXPECT_EQ(items[2].kind, ActivityKind::Transfer);
  // The same transfer would be incoming for the savings account; the direction depends on whose
  // entries are read.
  EXPECT_FALSE(items[2].incoming);
  // On the same day, the later created first.
  EXPECT_EQ(json::stringMember(*items[3].record, "id"), "t2");
  EXPECT_EQ(json::stringMember(*items[4].record, "id"), "t1");
}

} // namespace
} // namespace quorrel::accounts
