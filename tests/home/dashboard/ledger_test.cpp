// The ledger scan: entry effects as the account balances count them, counted bill occurrences,
// the newest entries, and a household with nothing in it.
#include "client/core/bills/counted_occurrences.h"
#include "client/core/json.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/home/dashboard/figures/bill_states.h"
#include "client/home/dashboard/figures/entry_fields.h"
#include "tests/home/dashboard/dashboard_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::dashboard {
namespace {

using testing::Household;

// Runs each entry through two calculations that have to agree: effectOnAccount on the fields read
// here, and signedEffect on the raw JSON. A change to one side's sign, rate or fallback rules has
// to be made in the other as well, or this test fails.
TEST(EntryFields, EffectOnAnAccountMatchesTheAccountBalances) {
  const json::Document settings = json::parse(R"({"defaultRate": 1.25})");
  // Settings without a default rate are the counterpart of passing 0 as the rate to
  // effectOnAccount below.
  const json::Document noRate = json::parse(R"({})");
  const json::Document account = json::parse(R"({"id": "a", "currency": "USD"})");
  // The list covers the four entry types, then a EUR entry on the USD account with its own foreign
  // amount, with its own rate, and with neither. The last three are malformed: an amount held as
  // text, a missing currency, and a negative rate beside a textual foreign amount. Both sides must
  // treat even these alike.
  for (
      const char* entry : {
          R"({"type": "payment", "amount": 12.5, "currency": "USD"})",
          R"({"type": "income", "amount": 100, "currency": "USD"})",
          R"({"type": "withdrawal", "amount": 40, "currency": "USD"})",
          R"({"type": "transfer", "amount": 40, "currency": "USD"})",
          R"({"type": "payment", "amount": 10, "currency": "EUR", "foreignAmount": 9})",
          R"({"type": "payment", "amount": 10, "currency": "EUR", "rate": 2})",
          R"({"type": "income", "amount": 10, "currency": "EUR"})",
          R"({"type": "payment", "amount": "10", "currency": "USD"})",
          R"({"type": "payment", "amount": 10})",
          R"({"type": "payment", "amount": 10, "currency": "EUR", "rate": -1, "foreignAmount": "x"})",
      }) {
    const json::Document record = json::parse(entry);
    const EntryFields fields = readEntryFields(record);
    EXPECT_DOUBLE_EQ(effectOnAccount(fields, "USD", 1.25),
                     operations::signedEffect(record, account, settings))
        << entry;
    // The second pass matters for entries that would lean on the default rate, such as the EUR
    // income with no rate of its own.
    EXPECT_DOUBLE_EQ(effectOnAccount(fields, "USD", 0),
                     operations::signedEffect(record, account, noRate))
        << entry;
  }
}

// Compares two routes to the same numbers: billEntriesForAccount builds JSON entries that
// signedEffect then values, while countedBillEffects yields dated effects directly. The vectors
// are compared whole, so dates, order and exact amounts must all match.
TEST(BillStates, CountedEffectsMatchTheAccountBalancesBillEntries) {
  // Counted from the day after the reconciliation: paid by hand, with a recorded amount, settled
  // by an entry, skipped, an estimate, income in the foreign currency, a changing schedule, two
  // records of one occurrence, an archived bill and a bill of another account.
  const json::Document document = json::parse(R"({
    "settings": {"defaultRate": 1.25},
    "accounts": [{"id": "bank", "kind": "bank", "currency": "USD", "reconciledOn": "2026-03-15"}],
    "bills": [
      {"id": "rent", "direction": "out", "startDate": "2026-01-01", "amount": 100, "currency": "USD", "autoPay": true, "accountId": "bank"},
      {"id": "gym", "direction": "out", "startDate": "2026-01-05", "amount": 30, "currency": "USD", "accountId": "bank"},
      {"id": "power", "direction": "out", "startDate": "2026-01-20", "amount": 70, "currency": "USD", "autoPay": true, "estimate": true, "accountId": "bank"},
      {"id": "salary", "direction": "in", "startDate": "2026-01-25", "amount": 1000, "currency": "EUR", "autoPay": true, "accountId": "bank"},
      {"id": "cover", "direction": "out", "startDate": "2026-01-10", "amount": 50, "currency": "USD", "autoPay": true, "accountId": "bank",
       "amountSchedule": [{"effectiveDate": "2026-01-10", "amount": 50}, {"effectiveDate": "2026-06-10", "amount": 55}]},
      {"id": "gone", "direction": "out", "startDate": "2026-01-02", "amount": 9, "currency": "USD", "autoPay": true, "active": false, "accountId": "bank"},
      {"id": "other", "direction": "out", "startDate": "2026-01-02", "amount": 9, "currency": "USD", "autoPay": true, "accountId": "card"}],
    "billPayments": [
      {"billId": "gym", "occurrenceDate": "2026-04-05", "paid": true},
      {"billId": "gym", "occurrenceDate": "2026-05-05", "paid": true, "amount": 35, "currency": "USD"},
      {"billId": "gym", "occurrenceDate": "2026-06-05", "paid": true, "transactionId": "t"},
      {"billId": "rent", "occurrenceDate": "2026-07-01", "paid": false, "skipped": true},
      {"billId": "power", "occurrenceDate": "2026-08-20", "paid": true, "amount": 80},
      {"billId": "gym", "occurrenceDate": "2026-09-05", "paid": true, "amount": 40},
      {"billId": "gym", "occurrenceDate": "2026-09-05", "paid": true, "amount": 99}]})");
  const json::Value& account = document["accounts"][0];
  // The generated entries take their memory from this document's allocator, so it is declared
  // before them and outlives them.
  json::Document scratch;
  std::vector<std::pair<std::string, double>> expected, counted;
  const json::Value entries =
      bills::billEntriesForAccount(document, account, "2026-12-15", scratch.GetAllocator());
  for (const json::Value& entry : entries.GetArray())
    expected.emplace_back(entry["date"].GetString(),
                          operations::signedEffect(entry, account, document["settings"]));
  for (const DatedEffect& effect : countedBillEffects(
           document["bills"], BillPayments(document["billPayments"]), account, "2026-12-15", 1.25))
    counted.emplace_back(effect.date, effect.effect);
  EXPECT_EQ(counted, expected);
  // Guards against both routes agreeing on a wrong or empty list. From 16 March to 15 December:
  // rent 8 (nine firsts of the month less the skipped July), gym 3 (April, May, and September once
  // despite two records; June belongs to its entry), power 1 (an estimate counts only where
  // recorded as paid), salary 9 and cover 9, which makes 30.
  EXPECT_EQ(counted.size(), 30u);
}

// The payment record of November carries a transactionId, which is what links the occurrence to
// entry "t" and keeps the 100 from being taken twice.
TEST(LedgerScan, CountedBillOccurrencesMoveTheBalances) {
  // Auto-counted on the 1st from October: three occurrences by 15 December. November's was paid
  // by an entry of its own, so only the entry counts for it.
  const Household household(R"({
    "accounts": [{"id": "bank", "kind": "bank", "currency": "USD", "openingBalance": 1000}],
    "bills": [{"id": "rent", "name": "Rent", "direction": "out", "recurring": true, "frequency": "monthly",
               "startDate": "2026-10-01", "dueDay": 1, "amount": 100, "currency": "USD",
               "category": "rent", "active": true, "autoPay": true, "estimate": false, "accountId": "bank"}],
    "billPayments": [{"id": "p", "billId": "rent", "occurrenceDate": "2026-11-01", "paid": true,
                      "transactionId": "t"}],
    "transactions": [{"id": "t", "type": "payment", "date": "2026-11-01", "amount": 100,
                      "currency": "USD", "category": "rent", "accountId": "bank"}]})");
  const DashboardFigures figures = household.figures("2026-12-15", "2026-12");
  // 1000 less 100 each for October, November and December. Counting November both as a bill and as
  // an entry would give 600.
  EXPECT_DOUBLE_EQ(figures.totals.liquid, 700);
  // Figures are picked by position, so reordering keyFigures breaks this lookup.
  const KeyFigure& worth = figures.keyFigures[2];
  // Index 8 being September puts January 2026 at index 0. The bill starts in October, so the
  // opening balance is still untouched here.
  EXPECT_DOUBLE_EQ(worth.series[8].value, 1000); // September
  EXPECT_DOUBLE_EQ(worth.series[9].value, 900);  // October
  EXPECT_DOUBLE_EQ(worth.series[11].value, 700); // December, today
}

// Ten entries are created and eight may remain, so the two oldest, "j" (1 January) and "b" (5
// January), must drop out.
TEST(RecentActivity, TheEightNewestByCreationNewestFirst) {
  std::string entries;
  // Created out of date order; "c" and "d" were created at the same moment.
  const char* created[] = {"2026-03-01", "2026-01-05", "2026-06-09", "2026-06-09", "2026-02-01",
                           "2026-05-01", "2026-04-01", "2026-07-01", "2026-08-01", "2026-01-01"};
  // Ids run from "a" to "j" in document order. All entries share one date, so only createdAt can
  // produce the expected order.
  for (int index = 0; index < 10; ++index) {
    if (index) entries += ",";
    entries +=
        R"({"id": ")" + std::string(1, static_cast<char>('a' + index)) +
        R"(", "type": "payment", "date": "2026-01-01", "amount": 1, "currency": "USD", "category": "x", "createdAt": ")" +
        created[index] + R"(T10:00:00.000Z"})";
  }
  const Household household(R"({"transactions": [)" + entries + "]}");
  // The entries are pointers to JSON values, read below after the temporary figures are gone. The
  // household is a named variable so that its data lasts through the loop.
  const RecentActivity recent = household.figures("2026-12-15", "2026-12").recentActivity;
  std::string order;
  for (const json::Value* entry : recent.entries)
    order += (*entry)["id"].GetString();
  // "d" comes before "c": with equal creation times, the one later in the document counts as
  // newer.
  EXPECT_EQ(order, "ihdcfgae");
  EXPECT_TRUE(recent.emptyText.empty());
}

// An empty object has no settings, accounts or lists at all, so this also checks that the figures
// can be computed when every section is absent.
TEST(DashboardFigures, ABrandNewHouseholdShowsItsEmptyTexts) {
  const DashboardFigures figures = Household("{}").figures("2026-12-15", "2026-12");
  EXPECT_TRUE(figures.recentActivity.entries.empty());
  EXPECT_EQ(figures.recentActivity.emptyText, "No transactions yet — add your first one above.");
  EXPECT_TRUE(figures.upcoming.rows.empty());
  EXPECT_EQ(figures.upcoming.emptyTitle, "All caught up 🎉");
  EXPECT_EQ(figures.upcoming.emptyDetail, "Nothing coming up this week");
  for (const KeyFigure& figure : figures.keyFigures) {
    EXPECT_DOUBLE_EQ(figure.amount, 0);
    // With nothing to compare, the trend is absent altogether, which differs from a trend of zero.
    EXPECT_FALSE(figure.trend.has_value()) << keyFigureName(figure.id);
  }
  EXPECT_EQ(figures.hero, KeyFigureId::Spent);
}

} // namespace
} // namespace quorrel::dashboard
