// Investments in net worth: now at mark prices, on past dates from price and share histories or
// snapshots, and grants by their vested part.
#include "client/core/json.h"
#include "client/home/accounts/figures/grant_vesting.h"
#include "client/home/accounts/figures/investment_values.h"
#include "tests/home/accounts/accounts_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::accounts {
namespace {

using testing::Household;

// The same holdings go through both valuations: now() uses the price marked on the holding, while
// on() looks up the price and share entries that held on the date asked for. The stated account
// adds its 2,000 to every sum here; the inactive account's 9,000 and the inactive holding's 99
// shares appear in none.
TEST(InvestmentValues, NowAtMarkPricesAndOnDatesFromTheHistories) {
  const Household household(R"({
    "settings": {"homeCurrency": "USD"},
    "accounts": [
      {"id": "brk", "kind": "brokerage", "currency": "USD", "openingBalance": 0},
      {"id": "stated", "kind": "brokerage", "currency": "USD", "openingBalance": 0, "investmentValue": 2000},
      {"id": "closed", "kind": "brokerage", "currency": "USD", "openingBalance": 0, "active": false, "investmentValue": 9000}],
    "holdings": [
      {"id": "s1", "kind": "security", "accountId": "brk", "ticker": "ACME", "shares": 10, "costBasis": 500,
       "currency": "USD", "markPrice": 60, "markDate": "2026-11-20", "active": true,
       "shareHistory": [{"date": "2026-03-01", "shares": 5}, {"date": "2026-06-01", "shares": 10}]},
      {"id": "b1", "kind": "bond", "accountId": "brk", "faceValue": 1000, "currentValue": 950,
       "currency": "USD", "createdAt": "2026-08-10T09:00:00.000Z", "active": true},
      {"id": "g1", "kind": "security", "accountId": "brk", "ticker": "CORP", "shares": 100, "costBasis": 0,
       "currency": "USD", "markPrice": 10, "markDate": "2026-01-01", "active": true,
       "grant": {"grantType": "rsu", "grantDate": "2025-01-01", "vestMonths": 12, "frequency": "monthly"}},
      {"id": "gone", "kind": "security", "accountId": "brk", "ticker": "ACME", "shares": 99, "costBasis": 1,
       "currency": "USD", "active": false}],
    "priceHistory": [{"ticker": "ACME", "date": "2026-05-15", "price": 50},
                     {"ticker": "ACME", "date": "2026-02-01", "price": 40}]
  })");
  const InvestmentValues values(household.data, household.converter);
  // 60 × 10 + the bond's 950 + the stated 2,000; the grant does not count in net worth.
  EXPECT_DOUBLE_EQ(values.now("2026-12-15"), 600 + 950 + 2000);
  // The stated value carries no date, so it counts this far back too. The first shares came on 1
  // March and the bond on 10 August.
  EXPECT_DOUBLE_EQ(values.on("2026-01-31"), 2000);                 // no shares yet
  // The latest entry on or before the date applies, for shares and prices separately: 1 March for
  // the five shares, 1 February for the price.
  EXPECT_DOUBLE_EQ(values.on("2026-04-30"), 5 * 40 + 2000);        // five shares at February's 40
  // May's price stands before February's in the JSON, so simply taking the last listed entry would
  // give 400 instead of 500. The mark of 60 is dated November and does not reach back.
  EXPECT_DOUBLE_EQ(values.on("2026-07-31"), 10 * 50 + 2000);       // ten at May's 50
  // The bond enters from its creation date at its current value of 950, not its face value of
  // 1,000.
  EXPECT_DOUBLE_EQ(values.on("2026-09-30"), 10 * 50 + 950 + 2000); // and the bond once bought
}

// With neither price nor share entries to go by, on() takes the investment value of the newest
// snapshot dated no later than the day asked for. The snapshots are listed newest first on purpose
// of order: position in the list must not decide.
TEST(InvestmentValues, WithoutPricesOrShareHistoriesSnapshotsTellThePast) {
  const Household household(R"({
    "accounts": [{"id": "brk", "kind": "brokerage", "currency": "USD", "openingBalance": 0}],
    "holdings": [{"id": "s", "kind": "security", "accountId": "brk", "ticker": "X", "shares": 2,
                  "costBasis": 100, "currency": "USD"}],
    "snapshots": [{"date": "2026-09-30", "investmentValue": 7000},
                  {"date": "2026-03-31", "investmentValue": 5000}]})");
  const InvestmentValues values(household.data, household.converter);
  // Before the first snapshot the answer is 0, neither the earliest snapshot's 5,000 nor the cost
  // of 100.
  EXPECT_DOUBLE_EQ(values.on("2026-01-31"), 0);
  // Between two snapshots the earlier one holds; nothing is interpolated towards 7,000.
  EXPECT_DOUBLE_EQ(values.on("2026-06-30"), 5000);
  EXPECT_DOUBLE_EQ(values.on("2026-10-31"), 7000);
  EXPECT_DOUBLE_EQ(values.now("2026-12-15"), 100); // no mark price: at cost
}

TEST(GrantVesting, FractionFollowsTheScheduleAndTheCliff) {
  // Quarters end on 15 March, 15 June, 15 September and 15 December, and the cliff falls on the
  // second. On 14 June one quarter has passed but still counts 0; a day later both count at once,
  // 2 ÷ 4 = 0.5.
  const json::Document cliff = json::parse(
      R"({"grantDate": "2025-12-15", "vestMonths": 12, "frequency": "quarterly", "cliffMonths": 6})");
  const json::Document monthly =
      json::parse(R"({"grantDate": "2025-01-31", "vestMonths": 4, "frequency": "monthly"})");
  struct Case {
    const json::Document* grant;
    const char* date;
    double fraction;
  };
  for (const Case& c : {Case{&cliff, "2026-06-14", 0}, Case{&cliff, "2026-06-15", 0.5},
                        Case{&cliff, "2026-09-15", 0.75}, Case{&cliff, "2027-01-01", 1},
                        // Months are added to the grant date and clamped: 28 February.
                        Case{&monthly, "2025-02-27", 0}, Case{&monthly, "2025-02-28", 0.25},
                        Case{&monthly, "2030-01-01", 1}}) {
    EXPECT_DOUBLE_EQ(vestedFraction(*c.grant, c.date), c.fraction) << c.date;
  }
  // Without a grant date there is nothing to count months from, so the fraction is 0 however late
  // the date.
  EXPECT_DOUBLE_EQ(vestedFraction(json::parse(R"({"vestMonths": 12})"), "2030-01-01"), 0);
}

TEST(InvestmentValues, AGrantCountedInNetWorthCountsItsVestedPart) {
  const Household household(R"({
    "accounts": [{"id": "brk", "kind": "brokerage", "currency": "USD", "openingBalance": 0}],
    "holdings": [{"id": "g", "kind": "security", "accountId": "brk", "ticker": "CORP", "shares": 100,
                  "costBasis": 0, "currency": "USD", "markPrice": 10, "markDate": "2026-01-01",
                  "grant": {"grantDate": "2025-12-15", "vestMonths": 12, "frequency": "quarterly",
                            "cliffMonths": 6, "countVestedInNetWorth": true}}]})");
  const InvestmentValues values(household.data, household.converter);
  // 100 shares at 10 make 1,000, and three of the four quarters have ended by 1 October. Without
  // countVestedInNetWorth the grant would add nothing, as in the first household.
  EXPECT_DOUBLE_EQ(values.now("2026-10-01"), 1000 * 0.75);
}

} // namespace
} // namespace quorrel::accounts
