// The current totals, and the loose ends and counts of closing an account.
#include "client/home/accounts/figures/account_rows.h"
#include "client/home/accounts/figures/closing_plan.h"
#include "client/home/accounts/figures/current_totals.h"
#include "client/home/accounts/figures/investment_values.h"
#include "tests/home/accounts/accounts_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::accounts {
namespace {

using testing::Household;

// Dollars at home, euros abroad at 1.10 dollars each (the latest rate the entries recorded).
constexpr std::string_view kHousehold = R"({
  "settings": {"homeCurrency": "USD", "foreignCurrency": "EUR", "defaultRate": 1.05},
  "accounts": [
    {"id": "sys-cash-USD", "name": "USD - Cash", "kind": "cash", "currency": "USD", "openingBalance": 120, "createdAt": "0"},
    {"id": "sys-cash-EUR", "name": "EUR - Cash", "kind": "cash", "currency": "EUR", "openingBalance": 100, "createdAt": "0"},
    {"id": "card", "name": "Card", "kind": "card", "currency": "USD", "openingBalance": -300, "createdAt": "1"},
    {"id": "loan", "name": "Car loan", "kind": "loan", "currency": "USD", "openingBalance": -5000, "linkedAssetId": "car", "createdAt": "2"},
    {"id": "car", "name": "Car", "kind": "asset", "currency": "USD", "openingBalance": 9000, "growthRate": -0.1, "createdAt": "3",
     "valueHistory": [{"date": "2026-01-01", "value": 9000}]},
    {"id": "brk", "name": "Broker", "kind": "brokerage", "currency": "USD", "openingBalance": 50, "investmentValue": 1000, "createdAt": "4"},
    {"id": "gone", "name": "Closed", "kind": "bank", "currency": "USD", "openingBalance": 777, "active": false, "createdAt": "5"}],
  "transactions": [
    {"id": "t1", "type": "payment", "amount": 20, "currency": "EUR", "accountId": "sys-cash-EUR", "date": "2026-03-01", "createdAt": "2026-03-01T00:00:00.000Z"},
    {"id": "t2", "type": "payment", "amount": 55, "currency": "USD", "foreignAmount": 50, "rate": 1.1, "accountId": "card", "date": "2026-03-02", "createdAt": "2026-03-02T00:00:00.000Z"}]
})";

// Each kind of account must land in its own total, and the closed bank's 777 in none. The euro
// cash is 100 - 20 = 80, worth 88 at the recorded 1.10; the default rate of 1.05 would make it 84
// and show that the wrong rate was used.
TEST(CurrentTotals, AHouseholdWithCashInTwoCurrenciesACardALoanAndAnAsset) {
  const Household household(kHousehold);
  const auto rows = accountRows(household.data, household.converter, "2026-03-10");
  // The investments are valued apart from the rows, as a broker's balance holds only its cash: 50
  // goes to liquid, 1000 to invested.
  const InvestmentValues investments(household.data, household.converter);
  const CurrentTotals totals = currentTotals(rows, investments, "2026-03-10");
  // 120 dollars, 80 euros at 1.10, and the broker's 50 of cash.
  EXPECT_DOUBLE_EQ(totals.liquid, 120 + 80 * 1.1 + 50);
  EXPECT_DOUBLE_EQ(totals.invested, 1000);
  EXPECT_DOUBLE_EQ(totals.otherAssets, 9000);
  // The card owes its opening 300 plus the purchase of 55 in home currency. Debts are stored as
  // negative balances but totalled here as a positive sum.
  EXPECT_DOUBLE_EQ(totals.liabilities, 355 + 5000);
  EXPECT_DOUBLE_EQ(totals.assets(), totals.liquid + 1000 + 9000);
  // Assets of 258 + 1000 + 9000 = 10,258 less 5,355 of debt leave 4,903.
  EXPECT_DOUBLE_EQ(totals.net(), totals.assets() - 5355);
  // Only the car is projected as an asset; the broker's holdings are not. The size is asserted
  // because the next lines read the first element.
  ASSERT_EQ(totals.assetProjection.size(), 1u);
  EXPECT_DOUBLE_EQ(totals.assetProjection[0].value, 9000);
  EXPECT_EQ(totals.assetProjection[0].growthRate, -0.1);
  // The account says nothing about being left out of projections, and that must mean it is
  // included.
  EXPECT_FALSE(totals.assetProjection[0].exclude);
}

TEST(ArchiveLooseEnds, ABalanceUnderHalfACentIsNotOffered) {
  struct Case {
    double balance;
    bool offered;
  };
  // The limit works on the size of the balance, whatever its sign, and half a cent itself is
  // already offered.
  for (const Case c : {Case{0.004, false}, Case{-0.004, false}, Case{0.005, true},
                       Case{-0.005, true}, Case{0, false}}) {
    AccountRow row;
    const json::Document account = json::parse(R"({"id": "a", "kind": "bank"})");
    // The row holds a pointer to the account, so the parsed document must live as long as the row
    // is in use, here one turn of the loop.
    row.account = &account;
    row.id = "a";
    row.kind = "bank";
    row.currency = "USD";
    row.active = true;
    row.nativeBalance = c.balance;
    // Without bills, goals or other accounts, the balance alone decides what `any()` returns.
    const Household household(R"({"accounts": []})");
    const ArchiveLooseEnds ends = archiveLooseEnds(household.data, row, {});
    EXPECT_EQ(ends.offersBalance, c.offered) << c.balance;
    EXPECT_EQ(ends.any(), c.offered) << c.balance;
  }
}

// Each account tests one reason to be accepted or refused as a target: another currency, an asset,
// a brokerage, a closed account. The card must also not be offered as a target for its own
// balance.
TEST(ArchiveLooseEnds, CandidatesByCurrencyAndKind) {
  const Household household(R"({
    "settings": {"homeCurrency": "USD", "foreignCurrency": "EUR"},
    "accounts": [
      {"id": "card", "kind": "card", "currency": "USD", "openingBalance": -120, "createdAt": "1"},
      {"id": "bank", "kind": "bank", "currency": "USD", "openingBalance": 10, "createdAt": "2"},
      {"id": "eur", "kind": "bank", "currency": "EUR", "openingBalance": 10, "createdAt": "3"},
      {"id": "home", "kind": "asset", "currency": "USD", "openingBalance": 10, "createdAt": "4"},
      {"id": "brk", "kind": "brokerage", "currency": "USD", "openingBalance": 0, "createdAt": "5"},
      {"id": "shut", "kind": "bank", "currency": "USD", "openingBalance": 0, "active": false, "createdAt": "6"}],
    "bills": [{"id": "b1", "name": "Card payment", "accountId": "card", "active": true},
              {"id": "b2", "name": "Old", "accountId": "card", "active": false}],
    "goals": [{"id": "g1", "name": "Pay it down", "accountId": "card", "active": true}]
  })");
  const auto rows = accountRows(household.data, household.converter, "2026-03-10");
  // The candidates are pointers to rows, so the rows must stay alive and unmoved while the result
  // is read.
  const ArchiveLooseEnds ends = archiveLooseEnds(household.data, rows[0], rows);
  EXPECT_DOUBLE_EQ(ends.balance, -120);
  EXPECT_TRUE(ends.offersBalance);
  // Only active bills count as loose ends, so b2 is left out.
  EXPECT_EQ(ends.bills, 1);
  EXPECT_EQ(ends.goals, 1);
  // For the card's dollars, the euro bank, the asset, the closed bank and the card itself drop
  // out. The bank and the brokerage remain, in the order of the rows.
  ASSERT_EQ(ends.sameCurrency.size(), 2u);
  EXPECT_EQ(ends.sameCurrency[0]->id, "bank");
  EXPECT_EQ(ends.sameCurrency[1]->id, "brk");
  // This list isn't held to the card's currency, so the euro bank joins the bank and the
  // brokerage.
  EXPECT_EQ(ends.spendable.size(), 3u);
  EXPECT_EQ(ends.brokerages.size(), 1u);
}

// The transfers x1 and x2 count, whichever way the money went, because b is kept. Cash on the
// other side, as in x3, does not count, nor does x4, whose other account isn't in the household.
TEST(DeletionCounts, TransfersWithAKeptAccountOtherThanCash) {
  const Household household(R"({
    "accounts": [{"id": "a", "kind": "bank"}, {"id": "b", "kind": "savings"}, {"id": "sys-cash-USD", "kind": "cash"}],
    "transactions": [{"id": "t1", "accountId": "a"}, {"id": "t2", "accountId": "b"}],
    "holdings": [{"id": "h1", "accountId": "a"}],
    "transfers": [{"id": "x1", "fromAccountId": "a", "toAccountId": "b"},
                  {"id": "x2", "fromAccountId": "b", "toAccountId": "a"},
                  {"id": "x3", "fromAccountId": "a", "toAccountId": "sys-cash-USD"},
                  {"id": "x4", "fromAccountId": "a", "toAccountId": "gone"}]
  })");
  const DeletionCounts counts = deletionCounts(household.data, "a");
  // Transactions are counted by their own account, so t2 on b is not among those that would be
  // deleted with a.
  EXPECT_EQ(counts.transactions, 1);
  EXPECT_EQ(counts.holdings, 1);
  EXPECT_EQ(counts.keptTransfers, 2);
}

} // namespace
} // namespace quorrel::accounts
